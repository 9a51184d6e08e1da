/*
 * Checks blind counting on the count sheet. After ToggleBlind the grid blanks the book amount and
 * difference of a counted line, while the count and ident stay and the menu item is checked.
 * Reopening the sheet keeps the choice, and a second toggle clears the stored setting.
 */
#include "tests/fixtures/CountSheetFixture.h"

#include "component/output/BlindCount.h"

namespace {

class BlindCount : public fixtures::CountSheetTest {
protected:
    // The grid's text of the line's cell under a key.
    QString shown(int row, int dataCol)
    {
        for (int col = 1; col <= sheet().lcReg().Cols(); ++col)
            if (sheet().lcReg().ColData(col) == dataCol)
                return grid().text(col, row);
        ADD_FAILURE() << "no grid column shows data column " << dataCol;
        return {};
    }
    void countedLine()
    {
        putLine(1, {{cols().ident, "1001"}, {cols().storage_id, "1"}, {cols().location_id, "1"}, {cols().count, "70"}});
        sheet().p_FillStockFigures(1, true);
    }
};

TEST_F(BlindCount, TheGridHidesTheBookFiguresAndTheChoiceOutlivesTheWindow)
{
    open(fixtures::SheetLayouts::Host); // with the command bars
    countedLine();
    // Book stock of 72 against a count of 70 gives a difference of -2.
    EXPECT_EQ(shown(1, cols().amount), "72");
    EXPECT_EQ(shown(1, cols().differ), "-2");

    component::ToggleBlind(sheet());
    EXPECT_TRUE(menu().IsChecked("blind"));
    EXPECT_EQ(shown(1, cols().amount), "");
    EXPECT_EQ(shown(1, cols().differ), "");
    EXPECT_EQ(shown(1, cols().count), "70");
    EXPECT_EQ(shown(1, cols().ident), "1001");

    open(); // the company keeps its command layout
    EXPECT_TRUE(sheet().isBlind());
    EXPECT_TRUE(menu().IsChecked("blind"));
    component::ToggleBlind(sheet());
    EXPECT_FALSE(component::StoredBlind());
}

} // namespace
