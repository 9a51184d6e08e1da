/*
 * Tests the sheet's lookups of items, EAN codes, storages and locations against the fixture
 * company's data, and the item search that can fall back to a search dialog. Each test starts from
 * a sheet opened through LineEntryTest, and list results are compared as one string built by
 * listed, so both ids and names are checked. Several cases use typed text with quotes to show that
 * it is matched as it stands and finds nothing. The search tests install a scripted search service
 * before opening the sheet, so the scripted answers and the search log belong to that sheet.
 */
#include "tests/component/sheet/LineEntryFixture.h"

#include "host/session/Session.h"

namespace sheet_tests {
namespace {

using fixtures::SheetLayouts;

// A list as "id name, id name".
QString listed(const component::TextTable& list)
{
    QStringList rows;
    // Rows are 1-based and only the first two columns are joined, so any further column, such as
    // the id read from column 3 in a later test, is left out.
    for (int r = 1; r <= list.RowCount(); ++r)
        rows << list.TextArray(1, r) + QLatin1Char(' ') + list.TextArray(2, r);
    return rows.join(QStringLiteral(", "));
}

class Lookups : public LineEntryTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(Lookups, ItemsByNumberOrEan)
{
    // typed is what the user enters, exists is the answer expected from both existence checks, and
    // fromEan is the item number the extended check hands back when the text was an EAN code, or
    // empty otherwise.
    struct Case {
        const char* typed;
        bool exists;
        const char* fromEan;
    };
    const Case cases[] = {
        {"1001", true, ""},
        {"7038010000012", true, "1002"},
        {"2002", true, ""}, // expired items count
        {"0000", false, ""},
        {"", false, ""},
        {"1001' or '1'='1", false, ""},
    };
    for (const Case& c : cases) {
        // Seeded with a non-empty value, so the test shows that the extended check clears the
        // out-parameter when no EAN code matched, rather than leaving it as it was.
        QString fromEan = "stale";
        EXPECT_EQ(sheet().p_DoesItemExistEx(c.typed, fromEan), c.exists) << c.typed;
        EXPECT_EQ(fromEan, c.fromEan) << c.typed;
        // The plain check must give the same answer as the extended one in every case.
        EXPECT_EQ(sheet().p_DoesItemExist(c.typed), c.exists) << c.typed;
    }
}

TEST_F(Lookups, EanCodes)
{
    const struct {
        const char* ean;
        const char* item;
    } cases[] = {
        {"7038010000012", "1002"},
        {"1002", ""},          // an item number is no EAN code
        {"703801000001_", ""}, // taken as it stands
        {"' or 1=1 --", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sheet().p_GetItemFromEAN(c.ean), c.item) << c.ean;
        // An EAN code counts as existing exactly when it maps to an item, so the expected flag is
        // derived from the item column.
        EXPECT_EQ(sheet().p_DoesEANExist(c.ean), QString(c.item) != "") << c.ean;
    }
}

TEST_F(Lookups, StoragesThatHoldAnItem)
{
    // Item 9001 is given a position without storage only.
    company.execute("insert into c..varelager (vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                    " values ('9001', 0, 0, 0, 0, 0, 0)");
    // Storages are expected as id and name in the order returned; storage 0 appears as <undefined>
    // when the item has a position without storage, as for 1002 and 9001, and an unknown item
    // gives an empty list.
    const struct {
        const char* item;
        const char* storages;
    } cases[] = {
        {"1001", "1 Hovedlager, 2 Butikk"},
        {"1002", "0 <undefined>, 1 Hovedlager"},
        {"2001", "1 Hovedlager, 3 Ytterlager"},
        {"9001", "0 <undefined>"},
        {"4711", ""},
        {"1001' or '1'='1", ""},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so rows left from an earlier item cannot leak into the
        // comparison.
        component::TextTable list;
        sheet().p_GetItemStorages(list, c.item);
        EXPECT_EQ(listed(list), c.storages) << c.item;
    }
}

TEST_F(Lookups, LocationsOfAStorage)
{
    struct Case {
        qint32 storage;
        const char* item;
        const char* all;       // p_GetStorageLocations
        const char* holdingIt; // p_GetItemLocations
    };
    // all is every location of the storage and holdingIt only those where the item has a position;
    // storage 0, and a holding without location, both list just 0 <undefined>.
    const Case cases[] = {
        {1, "1001", "1 A-01, 2 A-02, 3 B-01", "1 A-01"},
        {1, "2001", "1 A-01, 2 A-02, 3 B-01", "3 B-01"},
        {2, "1002", "4 K-01", ""},
        {3, "2001", "0 <undefined>", "0 <undefined>"}, // held there without location
        {0, "1002", "0 <undefined>", "0 <undefined>"},
        {0, "4711", "0 <undefined>", "0 <undefined>"}, // storage 0 always has it
    };
    for (const Case& c : cases) {
        component::TextTable list;
        sheet().p_GetStorageLocations(list, c.storage, c.item);
        EXPECT_EQ(listed(list), c.all) << c.storage << " " << c.item;
        // The same table is reused, so this check passes only if p_GetItemLocations replaces the
        // rows left by p_GetStorageLocations.
        sheet().p_GetItemLocations(list, c.storage, c.item);
        EXPECT_EQ(listed(list), c.holdingIt) << c.storage << " " << c.item;
    }
}

TEST_F(Lookups, AListWithAnUndefinedRowGetsNoSecond)
{
    // Storage 3 gets a real location named <undefined>; the list must then hold only that row with
    // its database id, and no extra row with id 0.
    company.execute("insert into c..varelokasjon (navn, lagerid) values ('<undefined>', 3)");
    const QString id = company.scalar("select max(id) from c..varelokasjon").toString();
    component::TextTable list;
    sheet().p_GetStorageLocations(list, 3, "2001");
    EXPECT_EQ(listed(list), id + " <undefined>");
}

TEST_F(Lookups, TheUndefinedEntryTakesTheHostsText)
{
    // Stores a host layout text for the count sheet whose undefined entry reads (uten); the sheet
    // is reopened below so that this stored layout is the one in use.
    us().database().execute(QStringLiteral("insert into layout (sett, navn, versjon, tekst) values ('StorageCount', 'latData', 1, ?1)"),
                            {QStringLiteral("name%1label%2undefined%1(uten)").arg(QChar(6), QChar(7))});
    fixtures::CountSheetTest::open(SheetLayouts::BuiltIn); // with the layout just stored
    component::TextTable list;
    sheet().p_GetItemStorages(list, "1002");
    EXPECT_EQ(listed(list), "0 (uten), 1 Hovedlager");
    // The third column keeps id 0 even though the name shown is the host's text.
    EXPECT_EQ(list.TextArray(3, 1), "0");
}

TEST_F(Lookups, SearchingAnItem)
{
    // answer scripts the search dialog before the lookup and is null where no dialog is expected;
    // searched is the search service's log and shown the message log.
    struct Case {
        const char* name;
        const char* typed;
        std::function<void(fixtures::SearchScript&)> answer;
        const char* result;
        const char* searched;
        const char* shown;
    };
    const Case cases[] = {
        {"known number, no dialog", "1001", nullptr, "1001", "", ""},
        {"EAN, no dialog", "7038010000012", nullptr, "1002", "", ""},
        {"name picked", "melk", [](fixtures::SearchScript& s) { s.pick("s_varer", "varenavn1=melk", "1002"); },
         "1002", "s_varer[varenavn1=melk] -> 1002", ""},
        {"cancelled", "melk", [](fixtures::SearchScript& s) { s.cancel("s_varer", "varenavn1=melk"); }, "",
         "s_varer[varenavn1=melk] -> cancel", ""},
        {"nothing typed", "", [](fixtures::SearchScript& s) { s.pick("s_varer", "", "2001"); }, "2001",
         "s_varer[] -> 2001", ""},
        {"no-stock item warned and given", "", [](fixtures::SearchScript& s) { s.pick("s_varer", "", "9001"); },
         "9001", "s_varer[] -> 9001", "msgbox[Ingen lager] Varen 9001 varer er merket som type ingen lager"},
        {"no-stock item typed", "9001", nullptr, "9001", "", "msgbox[Ingen lager] Varen 9001 varer er merket som type ingen lager"},
    };
    for (const Case& c : cases) {
        // A new script for each case, installed before open() so the sheet created there uses it.
        fixtures::SearchScript script;
        script.install(us());
        open();
        if (c.answer)
            c.answer(script);
        EXPECT_EQ(sheet().p_SearchItem(c.typed), c.result) << c.name;
        EXPECT_EQ(script.log(), c.searched) << c.name;
        EXPECT_EQ(ui.log(), c.shown) << c.name;
    }
}

TEST_F(Lookups, TheNoStockWarningTakesTheHostsText)
{
    open(SheetLayouts::Host);
    EXPECT_EQ(sheet().p_SearchItem("9001"), "9001");
    // With the host layout the no-stock warning reads differently from the built-in text checked
    // in the previous test.
    EXPECT_EQ(ui.log(), "msgbox[Ingen lager] Varen 9001 er merket som type ingen lager");
}

TEST_F(Lookups, WithoutASearchServiceTheSearchIsCancelled)
{
    // The factory returns a null object, so no search service can be created; the search then
    // returns an empty result and shows no message.
    us().registerObject(QStringLiteral("QSoekLib.QSoek"), [] { return std::unique_ptr<host::HostObject>(); });
    EXPECT_EQ(sheet().p_SearchItem("melk"), "");
    EXPECT_EQ(ui.log(), "");
}

} // namespace
} // namespace sheet_tests
