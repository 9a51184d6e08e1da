/*
 * Tests how text typed into the storage and location columns of the host layout resolves to ids,
 * and how the pick lists and the item button fill a line. SetUp opens the sheet and adds storage
 * 4, whose name contains a percent sign, so the tests can show that typed text is matched as it
 * stands and not as a database pattern. A typed storage or location that resolves fills the line
 * without asking; one that does not opens frmSelect, which the tests leave through escapePickList,
 * or script through inPickList before the button click that opens it. Results are read through
 * position(), which joins item, name, storage id and name, and location id and name with
 * semicolons.
 */
#include "tests/component/sheet/LineEntryFixture.h"

#include "host/session/Session.h"

namespace sheet_tests {
namespace {

using component::frmSelect;
using fixtures::HeadlessGrid;
using fixtures::SheetLayouts;

// Host layout: item 1, name 2, storage 3, location 4, unit 5, amount 6, count 7.
constexpr int StorageCol = 3;
// Grid column numbers used with grid().type and clickButton.
constexpr int LocationCol = 4;

class StorageAndLocation : public LineEntryTest {
protected:
    void SetUp() override
    {
        open(SheetLayouts::Host);
        // A storage whose name holds a wildcard of the database's "like".
        company.execute("insert into c..lager (id, navn) values (4, '100% Kjøl')");
    }
    // The pop-up list's rows as the user sees them.
    static QString rowsOf(HeadlessGrid& list)
    {
        // Reads column 1 of every pick-list row, in the order shown.
        QStringList rows;
        for (int r = 1; r <= list.Rows(); ++r)
            rows << list.text(1, r);
        return rows.join(QStringLiteral(", "));
    }
};

TEST_F(StorageAndLocation, TypedStorage)
{
    // Item 1001 is held in Hovedlager and Butikk (K-01). A storage not
    // found opens the pick list, which the user leaves with Escape.
    struct Case {
        const char* typed;
        const char* position;
        bool pickList;
    };
    // A storage found by name, by id or by part of a name fills storage id and name and sets
    // location 0 with no name; an id must be one of the item's storages, while part of a name may
    // find any storage.
    const Case cases[] = {
        {"Butikk", "1001;Kaffe filtermalt 250 g;2;Butikk;0;", false},
        {"2", "1001;Kaffe filtermalt 250 g;2;Butikk;0;", false},
        {"ytter", "1001;Kaffe filtermalt 250 g;3;Ytterlager;0;", false}, // part of a name, any storage
        {"100%", "1001;Kaffe filtermalt 250 g;4;100% Kjøl;0;", false},
        {"3", "1001;Kaffe filtermalt 250 g;;;;", true}, // a number must be one of the item's storages
        {"10%", "1001;Kaffe filtermalt 250 g;;;;", true}, // "%" is no wildcard
        {"_utikk", "1001;Kaffe filtermalt 250 g;;;;", true},
        {"x' or '1'='1", "1001;Kaffe filtermalt 250 g;;;;", true},
    };
    for (const Case& c : cases) {
        open(SheetLayouts::Host);
        grid().type(1, 1, "1001");
        // The Escape is scripted before the typing, because the pick list opens modally while the
        // typed text is handled.
        if (c.pickList)
            escapePickList();
        grid().type(StorageCol, 1, c.typed);
        EXPECT_EQ(position(1), c.position) << c.typed;
        EXPECT_EQ(ui.log(), c.pickList ? "modal frmSelect" : "") << c.typed;
        // No case reports an error, including those where the pick list was left with Escape.
        EXPECT_EQ(errors(), "") << c.typed;
    }
}

TEST_F(StorageAndLocation, TypedLocation)
{
    struct Case {
        const char* typed;
        const char* location;
        bool pickList;
    };
    // Ids and names are searched only among the locations of the line's storage; a miss leaves
    // location 0 with no name.
    const Case cases[] = {
        {"A-02", "2;A-02", false},
        {"3", "3;B-01", false},    // by id
        {"b-0", "3;B-01", false},  // part of a name in the line's storage
        {"K-01", "0;", true},      // Butikk's, not Hovedlager's
        {"A_01", "0;", true},      // "_" is no wildcard
        {"' or ''='", "0;", true},
    };
    for (const Case& c : cases) {
        open(SheetLayouts::Host);
        grid().type(1, 1, "1001");
        grid().type(StorageCol, 1, "Hovedlager");
        if (c.pickList)
            escapePickList();
        grid().type(LocationCol, 1, c.typed);
        const auto& col = cols();
        EXPECT_EQ(at(1, col.location_id) + ";" + at(1, col.location), c.location) << c.typed;
        EXPECT_EQ(ui.log(), c.pickList ? "modal frmSelect" : "") << c.typed;
        EXPECT_EQ(errors(), "") << c.typed;
    }
}

TEST_F(StorageAndLocation, APositionTypedGetsItsStockFigures)
{
    const auto& c = cols();
    grid().type(1, 1, "1001");
    grid().type(StorageCol, 1, "Hovedlager");
    // With a storage but no location, column 1 is -1, because the item has no position there
    // without location.
    EXPECT_EQ(at(1, 1), "-1"); // no position without location yet
    grid().type(LocationCol, 1, "A-01");
    EXPECT_EQ(at(1, 1), "1");
    // Position A-01 brings its own figures: inn 124, out 52 and reserved 5.
    EXPECT_EQ(at(1, c.inn), units(124));
    EXPECT_EQ(at(1, c.out), units(52));
    EXPECT_EQ(at(1, c.reserved), units(5));
}

TEST_F(StorageAndLocation, StoragePickList)
{
    grid().type(1, 1, "1001");
    QPoint placedAt;
    // The pick list is scripted first; the button click below opens it and runs the script.
    inPickList([&](frmSelect& select, HeadlessGrid& list) {
        // The item's storages first, then the others.
        EXPECT_EQ(rowsOf(list), "Hovedlager, Butikk, Ytterlager, 100% Kjøl");
        placedAt = QPoint(select.Left(), select.Top());
        // Row 2 is Butikk, the item's second storage.
        list.dblClick(1, 2);
    });
    grid().clickButton(StorageCol, 1);
    // Butikk holds the item at one location, taken with its figures.
    EXPECT_EQ(position(1), "1001;Kaffe filtermalt 250 g;2;Butikk;4;K-01");
    EXPECT_EQ(at(1, 1), "2");
    EXPECT_EQ(at(1, cols().inn), units(10));
    const QRect cell = sheet().lcReg().CellRect(StorageCol, 1);
    // The pick list is placed at the storage cell's corner, the cell coordinates multiplied by 15.
    EXPECT_EQ(placedAt, QPoint(cell.left() * 15, cell.top() * 15));
    // A pick from the list marks the sheet dirty.
    EXPECT_TRUE(sheet().isDirty());
}

TEST_F(StorageAndLocation, APickedStorageLeavesAPositionOfAnotherLineToTheUser)
{
    const auto& c = cols();
    putLine(1, {{1, "2"}, {c.ident, "1001"}, {c.storage_id, "2"}, {c.storage, "Butikk"}, {c.location_id, "4"}, {c.location, "K-01"}});
    grid().type(1, 2, "1001");
    inPickList([](frmSelect&, HeadlessGrid& list) { list.dblClick(1, 2); });
    grid().clickButton(StorageCol, 2);
    EXPECT_EQ(position(2), "1001;Kaffe filtermalt 250 g;2;Butikk;;");
    EXPECT_EQ(ui.log(), "modal frmSelect"); // silently
}

TEST_F(StorageAndLocation, LocationPickList)
{
    grid().type(1, 1, "2001");
    grid().type(StorageCol, 1, "Hovedlager");
    inPickList([&](frmSelect&, HeadlessGrid& list) {
        // <new> heads the list, followed by the storage's locations.
        EXPECT_EQ(rowsOf(list), "<new>, B-01, A-01, A-02");
        list.dblClick(1, 3);
    });
    grid().clickButton(LocationCol, 1);
    EXPECT_EQ(position(1), "2001;Treskrue 4x40;1;Hovedlager;1;A-01");
    // 2001 has no position at A-01, so column 1 is -1.
    EXPECT_EQ(at(1, 1), "-1"); // to be created by the save
}

TEST_F(StorageAndLocation, ANewLocationIsCreatedAndDeletedWhenDiscarded)
{
    grid().type(1, 1, "2001");
    grid().type(StorageCol, 1, "Ytterlager");
    // Picking row 1 (<new>) with Enter opens an editor for the name, and the second Enter confirms
    // it.
    const auto typeNew = [this](const QString& name) {
        inPickList([name](frmSelect&, HeadlessGrid& list) {
            list.setRow(1);
            list.press(component::KeyEnter);
            list.typeInEditor(name);
            list.press(component::KeyEnter);
        });
        grid().clickButton(LocationCol, 1);
    };
    typeNew("C-09");
    const QString id = company.scalar("select id from c..varelokasjon where navn = 'C-09' and lagerid = 3").toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(position(1), "2001;Treskrue 4x40;3;Ytterlager;" + id + ";C-09");
    // The created location's id is remembered, so discarding the sheet can delete it.
    EXPECT_EQ(sheet().createdLocations().Text(), id);

    // A name the storage has already is refused by the library.
    typeNew("C-09");
    // The second attempt's error leaves the line at the location created first.
    EXPECT_EQ(ui.log(), "modal frmSelect\nmodal frmSelect\nmsgbox[Error] Lokasjonen C-09 finnes allerede på lager 3");
    EXPECT_EQ(position(1), "2001;Treskrue 4x40;3;Ytterlager;" + id + ";C-09");

    // Deleting the created locations removes the one made here.
    sheet().p_DeleteCreatedLocations(0);
    EXPECT_EQ(company.scalar("select count(*) from c..varelokasjon where navn = 'C-09'").toInt(), 0);
}

TEST_F(StorageAndLocation, DiscardingSkipsACreatedLocationInUse)
{
    const qint32 used = sheet().p_CreateLocation("C-10", 3, false);
    const qint32 unused = sheet().p_CreateLocation("C-11", 3, false);
    ASSERT_GT(used, 0);
    ASSERT_GT(unused, 0);
    // A position now refers to the first location, so that location must survive the deletion.
    company.execute(QStringLiteral("insert into c..varelager (vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                                   " values ('2001', 3, %1, %1, 0, 0, 0)")
                        .arg(used));
    sheet().p_DeleteCreatedLocations(0);
    EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = %1").arg(used)).toInt(), 1);
    EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = %1").arg(unused)).toInt(), 0);
    // The location in use is reported as an error, and the unused one is still deleted.
    EXPECT_EQ(errors(), QStringLiteral("p_DeleteCreatedLocations: Lokasjon %1 er i bruk på en lagerposisjon og kan ikke slettes")
                            .arg(used));
}

TEST_F(StorageAndLocation, NoLocationListWithoutAStorage)
{
    grid().type(1, 1, "1001");
    grid().clickButton(LocationCol, 1); // no pick list is scripted: none may open
    EXPECT_EQ(position(1), "1001;Kaffe filtermalt 250 g;;;;");
    EXPECT_EQ(ui.log(), "");
}

TEST_F(StorageAndLocation, TheItemButton)
{
    const auto& c = cols();
    // The item search is scripted to answer 2002; the item button opens it with an empty search
    // text.
    search.pick("s_varer", "", "2002");
    grid().clickButton(1, 1);
    // The picked item arrives with storage and location filled, Hovedlager at A-01.
    EXPECT_EQ(position(1), "2002;Hammer snekker 500 g;1;Hovedlager;1;A-01");

    // Cancelling the search keeps a counted line as it was.
    grid().type(7, 1, "4");
    search.cancel("s_varer", "");
    grid().clickButton(1, 1);
    EXPECT_EQ(position(1), "2002;Hammer snekker 500 g;1;Hovedlager;1;A-01");
    // The count typed as 4 stays on the line, written as units.
    EXPECT_EQ(at(1, c.count), units(4));
    EXPECT_EQ(search.log(), "s_varer[] -> 2002\ns_varer[] -> cancel");
}

} // namespace
} // namespace sheet_tests
