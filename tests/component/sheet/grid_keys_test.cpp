/*
 * Tests keyboard and pointer handling in the count grid under the host layout, with three lines of
 * 1001 at storage 1, location 1. Enter moves to the next cell that needs typing, and the path
 * depends on bulk loading and on whether the company has packages. The tests also check that the
 * package lookup is cached, that each cell's tip reaches the status bar, and how the type-ahead
 * lists for item and unit fill the line and move the cursor.
 */
#include "tests/component/sheet/LineEntryFixture.h"

namespace sheet_tests {
namespace {

using fixtures::SheetLayouts;

// Host layout: item 1, name 2, storage 3, location 4, unit 5, amount 6, count 7, difference 8.
class GridKeys : public LineEntryTest {
protected:
    void SetUp() override
    {
        open(SheetLayouts::Host);
        const auto& c = cols();
        for (int row : {1, 2, 3})
            putLine(row, {{c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}});
    }
    // Gives the current cell as "column,row" to match the cases' "to" field.
    QString current() { return QStringLiteral("%1,%2").arg(grid().Col()).arg(grid().Row()); }
};

TEST_F(GridKeys, EnterMovesToTheNextCellToType)
{
    struct Case {
        const char* name;
        int col;
        int row;
        bool bulkLoading;
        bool packages;
        const char* to; // "column,row"
        int rows;       // of the grid afterwards
    };
    // Location goes to count (7) unless the company has packages, in which case it goes to unit
    // (5). Bulk loading sends item straight to count and makes count move down its own column.
    // Count on the last row adds a row and moves to its item.
    const Case cases[] = {
        {"item to storage", 1, 1, false, false, "3,1", 4},
        {"item to count while loading", 1, 1, true, false, "7,1", 4},
        {"item not taken stays for the next scan", 1, 4, false, false, "1,4", 4},
        {"name onwards", 2, 1, false, false, "3,1", 4},
        {"location to count", 4, 1, false, false, "7,1", 4},
        {"location to unit with packages", 4, 1, false, true, "5,1", 4},
        {"unit to count", 5, 1, false, false, "7,1", 4},
        {"count to the next item", 7, 2, false, false, "1,3", 4},
        {"count down the column while loading", 7, 2, true, false, "7,3", 4},
        {"count of the last row adds one", 7, 4, false, false, "1,5", 5},
        {"count of the last row while loading", 7, 4, true, false, "1,5", 5},
    };
    for (const Case& c : cases) {
        // The rows are reset each case because the last-row cases add one.
        sheet().lcReg().setRows(4);
        sheet().setBulkLoading(c.bulkLoading);
        company.execute("delete from c..VarePakning");
        if (c.packages)
            company.execute("insert into c..VarePakning (varenr, navn, antall) values ('1001', 'Brett', 48)");
        // The cached package answer is cleared so that this case's insert or delete is seen.
        sheet().p_ForgetHasPackages();
        grid().setCurrentCell(c.col, c.row);
        grid().press(component::KeyEnter);
        EXPECT_EQ(current(), c.to) << c.name;
        EXPECT_EQ(sheet().lcReg().Rows(), c.rows) << c.name;
    }
}

TEST_F(GridKeys, TheCompanysPackagesAreAskedOnce)
{
    company.execute("delete from c..VarePakning");
    EXPECT_FALSE(sheet().p_HasPackages());
    company.execute("insert into c..VarePakning (varenr, navn, antall) values ('1001', 'Brett', 48)");
    // The answer was cached on the first call, so the package inserted afterwards is not seen.
    EXPECT_FALSE(sheet().p_HasPackages());
}

TEST_F(GridKeys, TheCellsTipShowsInTheStatusBar)
{
    grid().setCurrentCell(8, 2);
    EXPECT_EQ(menu().PanelText(1), "Telling minus beholdning");
    grid().setCurrentCell(1, 1);
    EXPECT_EQ(menu().PanelText(1), "Skriv varenummer eller EAN-kode, F4 for søk, knappen for varesøk");
    const int refreshes = grid().refreshes();
    grid().setCurrentCell(2, 2);
    EXPECT_EQ(menu().PanelText(1), "Varens navn");
    // Moving to another row redraws the grid so the grey current row follows.
    EXPECT_GT(grid().refreshes(), refreshes); // the grey current row moves
}

TEST_F(GridKeys, TheBuiltInColumnsHaveNoTips)
{
    open();
    grid().setCurrentCell(1, 1);
    grid().setCurrentCell(3, 1);
    EXPECT_EQ(menu().PanelText(1), "");
}

TEST_F(GridKeys, TypeAheadItem)
{
    // The type-ahead on the item column lists item number and name. Choosing 1001 fills the name
    // and leaves storage and location empty.
    grid().lookup(1, 4);
    ASSERT_TRUE(smart.isOpen());
    EXPECT_EQ(smart.tag(), "varenr");
    EXPECT_EQ(smart.colWidths(), "150,200");
    EXPECT_EQ(smart.listed("snekker"), QStringList{"2002 Hammer snekker 500 g"});
    smart.choose("kaf", "1001");
    EXPECT_FALSE(smart.isOpen());
    EXPECT_EQ(position(4), "1001;Kaffe filtermalt 250 g;;;;");
    EXPECT_EQ(current(), "3,4"); // on, as after Enter
    EXPECT_EQ(smart.log(), "show varenr\npick 1001\nhide");
}

TEST_F(GridKeys, TypeAheadUnitKeepsTheNumberCounted)
{
    // 2 cartons of 12 counted; the user meant pieces.
    grid().type(1, 4, "1002");
    grid().type(3, 4, "Hovedlager");
    grid().type(4, 4, "A-02");
    grid().type(7, 4, "2");
    // Two cartons of 12 are stored as 24 base units.
    ASSERT_EQ(at(4, cols().count), units(24));
    ui.clearLog();

    grid().lookup(5, 4);
    EXPECT_EQ(smart.tag(), "vareenhet");
    EXPECT_EQ(smart.filter(), "1002");
    EXPECT_EQ(smart.listed(""), (QStringList{"STK 1 STK", "KRT 12 STK"}));
    // Choosing STK keeps the typed 2 and sets the factor to 1, so the stored count becomes 2 and
    // the cursor goes to the count cell.
    smart.choose("st", "STK");
    const auto& c = cols();
    EXPECT_EQ(at(4, c.unit), "STK");
    EXPECT_EQ(at(4, c.UnitConversionFactor), units(1));
    EXPECT_EQ(at(4, c.count), units(2));
    EXPECT_EQ(at(4, c.differ), units(8)); // 2 - (24 - 30)
    EXPECT_EQ(current(), "7,4");
    EXPECT_EQ(ui.log(), ""); // a factor of 1 needs no tip

    grid().lookup(5, 4);
    // Switching back to KRT stores 2×12 = 24, and a 3000 ms tip at the right edge and vertical
    // centre of the count cell gives the count in STK.
    smart.choose("", "KRT");
    EXPECT_EQ(at(4, c.count), units(24));
    const QRect countCell = sheet().lcReg().CellRect(7, 4);
    EXPECT_EQ(ui.log(), QStringLiteral("tip[%1,%2 3000ms] Telling i STK er nå 24")
                            .arg(countCell.right())
                            .arg(countCell.center().y()));
}

TEST_F(GridKeys, TypeAheadOnlyWhereTheColumnHasOne)
{
    // Storage has no type-ahead in the host layout, and the built-in layout has none anywhere, so
    // no list opens and nothing is logged.
    grid().lookup(3, 1); // storage: no type-ahead search in the layout
    EXPECT_FALSE(smart.isOpen());
    open();
    grid().lookup(1, 1); // the built-in columns have none
    EXPECT_FALSE(smart.isOpen());
    EXPECT_EQ(smart.log(), "");
}

TEST_F(GridKeys, TheItemSearchClosesTheTypeAheadList)
{
    grid().lookup(1, 4);
    ASSERT_TRUE(smart.isOpen());
    // The item search is primed to cancel. Clicking the item button then hides the open type-ahead
    // list.
    search.cancel("s_varer", "");
    grid().clickButton(1, 4);
    EXPECT_FALSE(smart.isOpen());
    EXPECT_EQ(smart.log(), "show varenr\nhide");
}

} // namespace
} // namespace sheet_tests
