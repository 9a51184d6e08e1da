/*
 * Tests what the sheet's grid shows for the values stored in a line, mostly under the host's
 * layout. Counts and amounts are stored in base units and shown in the line's unit, rounded to two
 * decimals, or in base units while chkShowBaseAmount is ticked. Other tests cover reserved stock
 * beside the book stock, historic amounts worked out when first shown, filling in uncounted lines,
 * colours for negatives and the current row, and cell styles from the layout. The helpers fill a
 * line's stock figures before the grid is read.
 */
#include "tests/fixtures/CountSheetFixture.h"

#include "host/core/Amount.h"

namespace {

using fixtures::SheetLayouts;
using host::Amount;

QString units(qint64 n) { return Amount::fromUnits(n).toString(); }
// Gives n hundredths as the sheet writes them: hundredths(250) is the text of 2.50.
QString hundredths(qint64 n) { return Amount::fromRaw(n * 100).toString(); }

// Colour values as CellLook reports them; the tests compare them with foreColor and backColor.
constexpr int Red = 255;
constexpr int Grey = 14540253;

// Display columns of the host's layout: item, name, storage, location, unit,
// amount, count, difference.
enum HostCol { Item = 1, Name, Storage, Location, Unit, Amt, Count, Differ };

class CellDisplay : public fixtures::CountSheetTest {
protected:
    // Milk in cartons of 12 at position 3 (book stock -6), counted 24 pieces.
    void cartonLine(int row, const QString& count = "24")
    {
        const auto& c = cols();
        // The line is in cartons with 12 pieces each, while the count stays in pieces;
        // p_FillStockFigures then fills in the book stock of the position.
        putLine(row, {{c.ident, "1002"},
                      {c.storage_id, "1"},
                      {c.location_id, "2"},
                      {c.UnitConversionFactor, "12"},
                      {c.unit, "KRT"},
                      {c.baseUnit, "STK"},
                      {c.count, count}});
        sheet().p_FillStockFigures(row, true);
    }
    // Coffee at position 1: 72 in stock, 5 reserved.
    void coffeeLine(int row, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.count, count}});
        sheet().p_FillStockFigures(row, true);
    }
    void tickBaseAmount(bool on)
    {
        sheet().chkShowBaseAmount.setValue(on);
        sheet().chkShowBaseAmount_Click();
    }
};

TEST_F(CellDisplay, ACountInCartonsIsShownInCartonsAndInBaseUnitsWithTheBoxTicked)
{
    open(SheetLayouts::Host);
    cartonLine(1);
    EXPECT_EQ(lines().cell(1, cols().count), units(24)) << "stored in base units";
    // 24 pieces make 2 cartons; the difference is (24 - -6) / 12 = 2.5 and the book stock is -6 /
    // 12 = -0.5.
    EXPECT_EQ(grid().text(Count, 1), units(2));
    EXPECT_EQ(grid().text(Differ, 1), hundredths(250)) << "(24 - -6) / 12";
    EXPECT_EQ(grid().text(Amt, 1), hundredths(-50));
    EXPECT_EQ(grid().text(Unit, 1), "KRT");

    // With the box ticked, the same cells show base units: count 24, difference 30, stock -6, unit
    // STK.
    tickBaseAmount(true);
    EXPECT_EQ(grid().text(Count, 1), units(24));
    EXPECT_EQ(grid().text(Differ, 1), units(30));
    EXPECT_EQ(grid().text(Amt, 1), units(-6));
    EXPECT_EQ(grid().text(Unit, 1), "STK");
}

TEST_F(CellDisplay, QuantitiesAreRoundedToTwoDecimals)
{
    open(SheetLayouts::Host);
    // A factor of 3 turns 10 pieces into 3.33 and -11 into -3.67, each rounded to the nearest
    // hundredth.
    cartonLine(1, "10");
    lines().setCell(1, cols().UnitConversionFactor, "3");
    EXPECT_EQ(grid().text(Count, 1), hundredths(333));
    lines().setCell(1, cols().count, "-11");
    EXPECT_EQ(grid().text(Count, 1), hundredths(-367));
    lines().setCell(1, cols().count, "");
    EXPECT_EQ(grid().text(Count, 1), "") << "not counted shows nothing: a 0 would read as counted";
}

// With a factor of 1 there is nothing to convert, so ticking the box leaves the line's own unit
// and does not show baseUnit.
TEST_F(CellDisplay, TheUnitStaysWhenTheFactorIsOne)
{
    open(SheetLayouts::Host);
    coffeeLine(1, "3");
    lines().setCell(1, cols().unit, "STK");
    lines().setCell(1, cols().baseUnit, "BASE");
    lines().setCell(1, cols().UnitConversionFactor, "1");
    tickBaseAmount(true);
    EXPECT_EQ(grid().text(Unit, 1), "STK");
}

TEST_F(CellDisplay, ReservedStockFollowsTheBookStockForToday)
{
    open(SheetLayouts::Host);
    coffeeLine(1, "70");
    EXPECT_EQ(grid().text(Amt, 1), units(72));
    sheet().chkShowReserved.setValue(true);
    sheet().chkShowReserved_Click();
    // With reserved shown, the amount cell adds the reserved 5 in brackets after the book stock of
    // 72.
    EXPECT_EQ(grid().text(Amt, 1), units(72) + " / (" + units(5) + ")");
}

TEST_F(CellDisplay, AHistoricAmountIsComputedOnceWhenFirstShown)
{
    open(SheetLayouts::Host);
    coffeeLine(1, "70");
    // A past count date makes the count historic, so the amount is the book stock at that moment.
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    // A blank amount makes the first display work out the book stock and write 70 into the line; a
    // later stored value is shown as it is.
    lines().setCell(1, cols().amount, " ");
    EXPECT_EQ(grid().text(Amt, 1), units(70));
    EXPECT_EQ(lines().cell(1, cols().amount), units(70));
    lines().setCell(1, cols().amount, "12");
    EXPECT_EQ(grid().text(Amt, 1), units(12)) << "a stored amount is shown as it is";
}

// Filling out happens when a line comes to its position; showing it changes nothing.
TEST_F(CellDisplay, FillInCountsTheBookStockAndNeverBelowZero)
{
    open(SheetLayouts::Host);
    // With fill-in on, an uncounted line gets its book stock as its count, but never below zero:
    // the carton line with -6 in stock gets 0, and so a difference of 6.
    sheet().setFillInCount(true);
    coffeeLine(1, "");
    cartonLine(2, "");
    sheet().p_FillStockFigures(2, true);
    // Reading the grid afterwards must leave the filled-in figures as they are.
    grid().text(Amt, 1);
    grid().text(Amt, 2);
    const auto& c = cols();
    EXPECT_EQ(lines().cell(1, c.count), units(72));
    EXPECT_EQ(lines().cell(1, c.differ), units(0));
    EXPECT_EQ(lines().cell(2, c.count), units(0));
    EXPECT_EQ(lines().cell(2, c.differ), units(6));
}

TEST_F(CellDisplay, ALineWithoutAnItemShowsItsTextsAsStored)
{
    // With the built-in layout, grid column 6 shows the stored count text "abc" as it is, column 3
    // the storage, and row 2 is the empty line at the end.
    open();
    putLine(1, {{cols().count, "abc"}, {cols().storage, "Hovedlager"}});
    EXPECT_EQ(grid().text(6, 1), "abc");
    EXPECT_EQ(grid().text(3, 1), "Hovedlager");
    EXPECT_EQ(grid().text(1, 2), "") << "the empty last line";
}

TEST_F(CellDisplay, NegativesAreRedAndTheCurrentRowIsGrey)
{
    open(SheetLayouts::Host);
    // Row 1 shows 70 counted against 72 in stock, minus 5 reserved.
    coffeeLine(1, "70");  // difference -2, available 67
    cartonLine(2, "-12"); // count below zero, difference -6, available -6
    // Making row 2 current gives it a grey background in every column; only negative values turn
    // red, and item column cells never do.
    grid().setCurrentCell(Count, 2);

    struct Case {
        int col, row, fore, back;
    };
    const Case cases[] = {
        {Count, 1, component::DefaultColor, component::DefaultColor},
        {Differ, 1, Red, component::DefaultColor},
        {Amt, 1, component::DefaultColor, component::DefaultColor},
        {Count, 2, Red, Grey},
        {Differ, 2, Red, Grey},
        {Amt, 2, Red, Grey},
        {Item, 2, component::DefaultColor, Grey},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "column " << k.col << " row " << k.row);
        const component::CellLook look = grid().look(k.col, k.row);
        EXPECT_EQ(look.foreColor, k.fore);
        EXPECT_EQ(look.backColor, k.back);
    }
}

TEST_F(CellDisplay, ReservedStockMakesTheAvailableStockRed)
{
    open(SheetLayouts::Host);
    coffeeLine(1, "70");
    // 80 reserved against 72 in stock leaves the available stock below zero, so it is shown red.
    lines().setCell(1, cols().reserved, units(80));
    EXPECT_EQ(grid().look(Amt, 1).foreColor, Red);
}

TEST_F(CellDisplay, CellStylesComeFromTheLayout)
{
    open(SheetLayouts::Host);
    coffeeLine(1, "1");
    EXPECT_EQ(grid().look(Item, 1).style, component::StyleButton);
    EXPECT_EQ(grid().look(Storage, 1).style, component::StyleButton);
    EXPECT_EQ(grid().look(Location, 1).style, component::StyleButton);
    EXPECT_EQ(grid().look(Unit, 1).style, component::StyleLookup);
    EXPECT_EQ(grid().look(Count, 1).style, component::StylePlain);
}

} // namespace
