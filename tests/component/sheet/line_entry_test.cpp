/*
 * Checks how text typed into the count sheet's line grid becomes lines: items found by number, EAN
 * code or the item search, stock figures filled in once a single storage and location is known,
 * counts turned into base units, bad counts refused with a message, an empty line added after the
 * last one, and which cells may be edited. Each test opens the sheet through the fixture, types
 * with grid().type(column, row, text), and reads back the stored line through position() and at()
 * and the user's messages through ui.log().
 */
#include "tests/component/sheet/LineEntryFixture.h"

namespace sheet_tests {
namespace {

using fixtures::SheetLayouts;

class LineEntry : public LineEntryTest {};

TEST_F(LineEntry, TypedItemTextBecomesALine)
{
    // Each case on a fresh sheet: what the user types in the item column of
    // the first line, how the item search is answered when it opens, the
    // line it makes and what the user was shown.
    struct Case {
        const char* name;
        const char* typed;
        std::function<void(fixtures::SearchScript&)> searchAnswer;
        // The line's stock position as six ';'-separated fields, all empty when no item was taken.
        const char* position;
        // The message log after typing; empty when nothing was shown.
        const char* shown;
    };
    const Case cases[] = {
        {"item number", "1001", nullptr, "1001;Kaffe filtermalt 250 g;;;;", ""},
        {"EAN code", "7038010000012", nullptr, "1002;Melk lett 1 l;;;;", ""},
        {"blanks and case", " 2002 ", nullptr, "2002;Hammer snekker 500 g;1;Hovedlager;1;A-01", ""},
        {"unknown text, item picked", "filtermalt",
         [](fixtures::SearchScript& s) { s.pick("s_varer", "varenavn1=filtermalt", "1001"); },
         "1001;Kaffe filtermalt 250 g;;;;", ""},
        {"unknown text, search cancelled", "zzz",
         [](fixtures::SearchScript& s) { s.cancel("s_varer", "varenavn1=zzz"); }, ";;;;;", ""},
        {"quote in the text", "x' or '1'='1",
         [](fixtures::SearchScript& s) { s.cancel("s_varer", "varenavn1=x' or '1'='1"); }, ";;;;;", ""},
        {"item that keeps no stock, picked", "Frakt",
         [](fixtures::SearchScript& s) { s.pick("s_varer", "varenavn1=Frakt", "9001"); }, "9001;Frakt;;;;",
         "msgbox[Ingen lager] Varen 9001 varer er merket som type ingen lager"},
    };
    for (const Case& c : cases) {
        // Each case reopens the sheet, and its search answer is set before typing because the
        // search opens while type() runs.
        open();
        if (c.searchAnswer)
            c.searchAnswer(search);
        grid().type(1, 1, c.typed);
        EXPECT_EQ(position(1), c.position) << c.name;
        EXPECT_EQ(ui.log(), c.shown) << c.name;
        EXPECT_EQ(errors(), "") << c.name;
        // The line typed on was the last one: an empty line follows it once
        // it holds an item; without one it stays the empty line.
        EXPECT_EQ(sheet().lcReg().Rows(), QString(c.position).startsWith(';') ? 1 : 2) << c.name;
    }
}

TEST_F(LineEntry, AnItemInOneStorageAndLocationGetsItsStockFigures)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    grid().type(1, 1, "2002");
    EXPECT_EQ(position(1), "2002;Hammer snekker 500 g;1;Hovedlager;1;A-01");
    EXPECT_EQ(at(1, 1), "7");
    EXPECT_EQ(at(1, c.inn), units(5));
    EXPECT_EQ(at(1, c.out), units(5));
    EXPECT_EQ(at(1, c.reserved), units(0));
    EXPECT_EQ(at(1, c.unit), "STK");
    EXPECT_TRUE(sheet().isDirty());
}

TEST_F(LineEntry, AnItemHeldInTwoPlacesWaitsForTheUserToChoose)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    grid().type(1, 1, "1002"); // Hovedlager and the position without storage
    EXPECT_EQ(position(1), "1002;Melk lett 1 l;;;;");
    EXPECT_EQ(at(1, c.unit), "KRT");
    EXPECT_EQ(at(1, c.UnitConversionFactor), units(12));
    EXPECT_EQ(at(1, c.baseUnit), "STK");
    // With two places to choose from, no single position is known yet, so column 1 of the line
    // stays empty until the user chooses.
    EXPECT_EQ(at(1, 1), "");
}

TEST_F(LineEntry, ACountNeedsStorageAndLocation)
{
    open(SheetLayouts::Host);
    grid().type(1, 1, "1001");
    grid().type(7, 1, "5");
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] Du må angi lager og lokasjon!");
    EXPECT_EQ(at(1, cols().count), "");
}

TEST_F(LineEntry, ACountIsKeptInBaseUnits)
{
    // Item 1002 comes in cartons of 12; Hovedlager, A-02 has inn 24 and out 30.
    struct Case {
        bool baseUnitBox;
        const char* typed;
        qint64 stored;
        const char* shown;     // in the count column
        const char* unitShown; // in the unit column
    };
    // Book stock is inn 24 less out 30, so -6, and the difference is the stored count plus 6. With
    // the box off the typed figure is in cartons: 1,5 KRT gives 1,5 x 12 = 18 base units and a
    // difference of 24; with it on the figure is taken as base units.
    const Case cases[] = {
        {false, "2", 24, "2", "KRT"},
        {false, "1,5", 18, "1,5", "KRT"},
        {true, "24", 24, "24", "STK"},
        {true, "5", 5, "5", "STK"},
    };
    for (const Case& k : cases) {
        open(SheetLayouts::Host);
        const auto& c = cols();
        grid().type(1, 1, "1002");
        grid().type(3, 1, "Hovedlager");
        grid().type(4, 1, "A-02");
        // Column 1 is filled only once storage and location pin down one position; without it the
        // count would be refused.
        ASSERT_EQ(at(1, 1), "3");
        // Set after the position is chosen and before the count is typed; it also switches the
        // unit column to the base unit.
        sheet().chkShowBaseAmount.setValue(k.baseUnitBox);
        grid().type(7, 1, k.typed);
        EXPECT_EQ(at(1, c.count), units(k.stored)) << k.typed;
        EXPECT_EQ(at(1, c.differ), units(k.stored + 6)) << k.typed;
        EXPECT_EQ(grid().text(7, 1), k.shown) << k.typed;
        EXPECT_EQ(grid().text(5, 1), k.unitShown) << k.typed;
    }
}

TEST_F(LineEntry, ATypedCountThatIsNotANumberIsRefusedAndTheLineKept)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    // Book stock is 124 - 52 = 72, so the valid count 70 leaves a difference of -2 that each
    // refused text must keep.
    putLine(1, {{1, "1"}, {c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.inn, "124"}, {c.out, "52"}});
    grid().type(7, 1, "70");
    ui.clearLog();
    const QString notANumber = QStringLiteral("Skriv antallet som et tall, for eksempel 12 eller 2,5.");
    const QString belowZero = QStringLiteral("Et antall kan ikke være mindre enn 0.");
    // Text with letters (the letter O in 1O), stray blanks or a doubled sign is no number; a
    // single minus, even with surrounding blanks or digit groups, parses and is refused as below
    // zero instead.
    const std::pair<const char*, QString> cases[] = {{"5 stk", notANumber}, {"1O", notANumber},   {"12abc", notANumber},
                                                     {"1 0 0a", notANumber}, {"--3", notANumber}, {"-5", belowZero},
                                                     {" -0,5 ", belowZero}, {"-1 000", belowZero}};
    for (const auto& [typed, reason] : cases) {
        grid().type(7, 1, typed);
        EXPECT_EQ(ui.log(), QStringLiteral("msgbox[Lagertelling] «") + QString::fromUtf8(typed).trimmed()
                                + "» er ikke et gyldig antall. " + reason)
            << typed;
        EXPECT_EQ(at(1, c.count), units(70)) << typed;
        EXPECT_EQ(at(1, c.differ), units(-2)) << typed;
        // Cleared so each case's message is compared on its own.
        ui.clearLog();
    }
}

TEST_F(LineEntry, DigitGroupBlanksInATypedCountAreTaken)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    putLine(1, {{1, "1"}, {c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.inn, "1124"}, {c.out, "52"}});
    // An ordinary blank, a no-break space and a narrow no-break space each work as a thousands
    // separator.
    for (const QString& typed : {QStringLiteral("1 000"), QStringLiteral("1\u00A0000"), QStringLiteral("1\u202F000,5")}) {
        grid().type(7, 1, typed);
        EXPECT_EQ(ui.log(), "") << typed.toStdString();
        // Only the first four characters are compared, since the last case stores 1000,5.
        EXPECT_EQ(at(1, c.count).left(4), "1000") << typed.toStdString();
    }
}

TEST_F(LineEntry, AnEmptiedCountLeavesNoDifference)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    putLine(1, {{1, "1"}, {c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.inn, "124"}, {c.out, "52"}});
    grid().type(7, 1, "70");
    EXPECT_EQ(at(1, c.differ), units(-2));
    // Clearing the count removes the difference too, rather than leaving one against a count of
    // zero.
    grid().type(7, 1, "");
    EXPECT_EQ(at(1, c.count), "");
    EXPECT_EQ(at(1, c.differ), "");
}

TEST_F(LineEntry, ACountOnTheLastLineAddsAnEmptyLine)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    putLine(1, {{c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}});
    sheet().lcReg().setRows(1);
    grid().type(7, 1, "3");
    EXPECT_EQ(sheet().lcReg().Rows(), 2);
    // Counting on a line above the last one adds nothing.
    grid().type(7, 1, "4");
    EXPECT_EQ(sheet().lcReg().Rows(), 2);
}

TEST_F(LineEntry, NoLineIsAddedPastTheGridsLimit)
{
    open(SheetLayouts::Host);
    const auto& c = cols();
    // A line at row 32000 on a grid of 32000 rows: the count is still stored, but no empty line
    // can follow.
    putLine(32000, {{c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}});
    sheet().lcReg().setRows(32000);
    grid().type(7, 32000, "3");
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] Det er ikke plass til flere linjer i bildet!");
    EXPECT_EQ(sheet().lcReg().Rows(), 32000);
    EXPECT_EQ(at(32000, c.count), units(3));
}

TEST_F(LineEntry, WhichCellsMayBeEdited)
{
    // Host layout: item, name, storage, location, unit, amount, count, difference.
    struct Case {
        const char* name;
        bool itemOnLine;
        bool bulkLoading;
        bool baseUnitBox;
        int col;
        bool editable;
    };
    const Case cases[] = {
        {"a new line starts at its item", false, false, false, 1, true},
        {"a new line has no count yet", false, false, false, 7, false},
        {"the name is the item's", true, false, false, 2, false},
        {"storage", true, false, false, 3, true},
        {"the amount is the books'", true, false, false, 6, false},
        {"count", true, false, false, 7, true},
        {"unit in the line's unit", true, false, false, 5, true},
        {"unit while showing base units", true, false, true, 5, false},
        {"bulk loading: only the count", true, true, false, 3, false},
        {"bulk loading: count", true, true, false, 7, true},
    };
    // One sheet serves every case: row 1 holds an item and row 2 is the empty line, and bulk
    // loading and the base-unit box are set anew each time so no case carries over.
    open(SheetLayouts::Host);
    putLine(1, {{cols().ident, "1001"}});
    for (const Case& c : cases) {
        const int row = c.itemOnLine ? 1 : 2;
        sheet().setBulkLoading(c.bulkLoading);
        sheet().chkShowBaseAmount.setValue(c.baseUnitBox);
        bool cancel = false;
        // A refused edit is reported by setting cancel.
        sheet().lcReg_StartEdit(c.col, row, cancel);
        EXPECT_EQ(!cancel, c.editable) << c.name;
    }
}

} // namespace
} // namespace sheet_tests
