/*
 * Tests ApplyListLayout, which turns the entries of a list layout into grid columns: it sets the
 * column count, each column's data number, and comma-terminated title, width and alignment
 * strings. It also sets the grid's Tag. The grid is a headless fixture driven by NoEvents, so no
 * data is fetched. layoutOf builds layout tables from rows written with '|', and colData reads
 * back each column's data number.
 */
#include "component/common/Grid.h"
#include "component/common/Layouts.h"
#include "component/common/ListLayout.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/HeadlessGrid.h"

#include <gtest/gtest.h>

namespace {

using component::ApplyListLayout;
using host::text::TextTable;

// Gives an empty text for every cell, so the grid needs no data source.
struct NoEvents : component::GridEvents {
    QString Fetch(component::Grid&, int, int) override { return {}; }
};

// A layout from rows written with '|' between cells.
TextTable layoutOf(std::initializer_list<const char*> rows)
{
    // Cells become QChar(6) and rows are joined with QChar(7), the table text format TextTable
    // reads.
    QStringList lines;
    for (const char* row : rows)
        lines << QString::fromUtf8(row).replace(QLatin1Char('|'), QChar(6));
    return TextTable(lines.join(QChar(7)));
}

// In the expectations this equals the layout row of each shown entry; row 1 is the header, so the
// first entry is 2.
std::vector<int> colData(const component::Grid& grid)
{
    std::vector<int> data;
    for (int c = 1; c <= grid.Cols(); ++c)
        data.push_back(grid.ColData(c));
    return data;
}

TEST(ApplyListLayout, BuiltInCountSheetColumns)
{
    NoEvents events;
    fixtures::HeadlessGrid grid(events);
    ApplyListLayout(grid, TextTable(component::GetBuiltInLayout("StorageCount", "latList", 1)));

    // Tag holds the header position of the style cell: style is the ninth header cell of latList,
    // so "9"; without a style cell it is "0".
    EXPECT_EQ(grid.Tag(), "9");
    EXPECT_EQ(grid.Cols(), 7);
    // Entries whose visible cell is 0 (rows 4, 6, 8, 9 and 10) are skipped, leaving rows 2, 3, 5,
    // 7, 11, 12 and 13.
    EXPECT_EQ(colData(grid), (std::vector<int>{2, 3, 5, 7, 11, 12, 13}));
    // Each label of a shown entry is followed by a comma, the last one too.
    EXPECT_EQ(grid.Title(), "Vareident,Varenavn,Lager,Lokasjon,Antall på lager,Telling,Differanse,");
    EXPECT_EQ(grid.ColWidths(), "10,20,20,20,10,10,10,");
    EXPECT_EQ(grid.ColAligns(), "0,0,0,0,3,3,3,");
    EXPECT_EQ(grid.columnTitle(5), "Antall på lager");
    EXPECT_EQ(grid.columnAlign(6), 3);
}

TEST(ApplyListLayout, VisibleCellDecidesWhichEntriesBecomeColumns)
{
    struct Case {
        const char* name;
        TextTable layout;
        int cols;
        std::vector<int> colData;
        const char* title;
    };
    // A visible cell is read by its leading number: "1x" and "2" show, while "0", an empty cell
    // and "x" hide.
    const Case cases[] = {
        {"no visible column shows every entry",
         layoutOf({"name|label", "a|A", "b|B", "c|C"}), 3, {2, 3, 4}, "A,B,C,"},
        {"0 and empty hide, 2 and a leading number show",
         layoutOf({"name|label|visible", "a|A|0", "b|B|", "c|C|2", "d|D|1x", "e|E|x"}), 2, {4, 5}, "C,D,"},
        {"a layout without labels gives an empty title",
         layoutOf({"name|visible", "a|1", "b|1"}), 2, {2, 3}, ""},
    };
    for (const Case& c : cases) {
        NoEvents events;
        fixtures::HeadlessGrid grid(events);
        ApplyListLayout(grid, c.layout);
        EXPECT_EQ(grid.Cols(), c.cols) << c.name;
        EXPECT_EQ(colData(grid), c.colData) << c.name;
        EXPECT_EQ(grid.Title(), c.title) << c.name;
        EXPECT_EQ(grid.Tag(), "0") << c.name;
    }
}

// Only what the layout names is replaced: with no width or alignment cells the old strings stay,
// even though four columns drop to two.
TEST(ApplyListLayout, KeepsWhatTheLayoutDoesNotSay)
{
    NoEvents events;
    fixtures::HeadlessGrid grid(events);
    grid.setCols(4);
    grid.setTitle("old");
    grid.setColWidths("25,25,25,25,");
    grid.setColAligns("1,1,1,1,");

    // No widths or alignments: the grid keeps its own.
    ApplyListLayout(grid, layoutOf({"name|label|style", "a|A|1", "b|B|"}));
    // Style is the third header cell here, so Tag becomes "3".
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.Tag(), "3");
    EXPECT_EQ(grid.ColWidths(), "25,25,25,25,");
    EXPECT_EQ(grid.ColAligns(), "1,1,1,1,");

    // No visible entry: the column count stays, the title empties.
    ApplyListLayout(grid, layoutOf({"name|label|visible", "a|A|0"}));
    // With no entry shown, the column count keeps its previous value of 2 while the title is
    // emptied.
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.Title(), "");
}

// Each share is a column's width over the sum; the missing third width takes the mean 20 of 10 and
// 30, so the total is 60.
TEST(ApplyListLayout, WidthsAreSharesOfTheGrid)
{
    NoEvents events;
    fixtures::HeadlessGrid grid(events);
    grid.setCols(3);
    grid.setColWidths("10,30,");
    // The third column has no width and gets the mean of the others.
    const std::vector<double> shares = grid.columnShares();
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_DOUBLE_EQ(shares[0], 10.0 / 60);
    EXPECT_DOUBLE_EQ(shares[1], 30.0 / 60);
    EXPECT_DOUBLE_EQ(shares[2], 20.0 / 60);
}

} // namespace
