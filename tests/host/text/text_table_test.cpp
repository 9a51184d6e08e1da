/*
 * These tests pin down the behaviour of TextTable, a grid of strings addressed by 1-based column,
 * then row, and stored as one text. By default, cells are split by character 6 and rows by
 * character 7. The helpers layout and shown swap those characters for "|" and ";" so that
 * expectations stay readable. The tests cover the round trip through text, padding of short rows,
 * reads and writes outside the grid, row insertion and deletion, exact-match search, loading a
 * two-dimensional array, custom separators, multi-key sorting and a 32000 by 15 sheet.
 */
#include "host/text/TextTable.h"

#include "host/core/NumberFormat.h"

#include <gtest/gtest.h>

using host::text::Array2D;
using host::text::TextTable;

namespace {

// Default column separator; R7 is the default row separator.
const QChar C6(6);
const QChar R7(7);

// "a|b;c|d" with "|" for the column and ";" for the row separator.
QString layout(QString text)
{
    // QString::replace edits the by-value copy and returns it, so the calls chain. A literal "|"
    // or ";" cannot be written into cell text through this helper.
    return text.replace(QLatin1Char('|'), C6).replace(QLatin1Char(';'), R7);
}

// The table as "a|b;c|d" for readable expectations.
QString shown(const TextTable& t)
{
    return t.Text().replace(C6, QLatin1Char('|')).replace(R7, QLatin1Char(';'));
}

TEST(TextTable, LoadsAndSavesTheLayoutTextFormat)
{
    // TextArray takes the column first, so (2, 3) is the second cell of the third row.
    TextTable t(layout("name|label;ask_save|Vil du lagre endringene?;user|Bruker: "));
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.ColCount(), 2);
    EXPECT_EQ(t.TextArray(1, 1), "name");
    EXPECT_EQ(t.TextArray(2, 2), "Vil du lagre endringene?");
    EXPECT_EQ(t.TextArray(2, 3), "Bruker: ");
    EXPECT_EQ(shown(t), "name|label;ask_save|Vil du lagre endringene?;user|Bruker: ");
    EXPECT_EQ(t.Contents(), t.Text());
}

TEST(TextTable, EmptyCellsAndTrailingSeparatorsRoundTrip)
{
    // Each case is only checked for being stable when its own Text() is parsed again: trailing
    // separators, empty cells and empty rows must survive.
    const char* cases[] = {"a||c", "|b|", "a|b|;|", ";", "x;;y", "a|;b|c|d"};
    for (const char* c : cases) {
        TextTable t(layout(QString::fromLatin1(c)));
        TextTable again(t.Text());
        EXPECT_EQ(again.Text(), t.Text()) << c;
    }
    // The widest row has three cells, so row 2 ("d") is padded with two empty cells, which appear
    // as "d||".
    TextTable ragged(layout("a|b|c;d"));
    EXPECT_EQ(ragged.ColCount(), 3);
    EXPECT_EQ(ragged.TextArray(3, 2), "");
    EXPECT_EQ(shown(ragged), "a|b|c;d||") << "short rows are padded to the table's width";
}

TEST(TextTable, EmptyTextIsAnEmptyTable)
{
    TextTable t;
    t.SetText(QString());
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_EQ(t.Text(), "");
}

TEST(TextTable, ReadsOutsideTheExtentAreEmpty)
{
    TextTable t(layout("a|b;c|d"));
    // (0, 1) and (1, 0) show that indexing starts at 1, and (3, 1) and (1, 3) lie just past the 2
    // by 2 grid.
    const std::pair<int, int> outside[] = {{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-1, -1}, {100, 32000}};
    for (auto [col, row] : outside)
        EXPECT_EQ(t.TextArray(col, row), "") << col << "," << row;
    // With two columns, a missing row reads as two empty cells, that is one separator.
    EXPECT_EQ(t.RowText(0), QString(C6)) << "a row outside reads as empty cells";
    EXPECT_EQ(t.RowText(5), QString(C6));
}

TEST(TextTable, WritingOutsideTheExtentGrowsTheTable)
{
    TextTable t;
    t.SetTextArray(1, 1, "ident");
    // After the first write ColCount is 1, so this writes column 2.
    t.SetTextArray(t.ColCount() + 1, 1, "count"); // appending a column to row 1
    t.SetTextArray(1, t.RowCount() + 1, "A1");    // appending a row
    // The appended row is padded to the width of 2, giving "A1|".
    EXPECT_EQ(shown(t), "ident|count;A1|");

    t.SetTextArray(4, 6, "x");
    EXPECT_EQ(t.RowCount(), 6);
    EXPECT_EQ(t.ColCount(), 4);
    EXPECT_EQ(t.TextArray(4, 5), "");
    EXPECT_EQ(t.TextArray(4, 6), "x");
}

TEST(TextTable, WritesToColumnOrRowZeroAreDropped)
{
    TextTable t(layout("a|b"));
    t.SetTextArray(0, 1, "lost");
    t.SetTextArray(1, 0, "lost");
    EXPECT_EQ(shown(t), "a|b");
    EXPECT_EQ(t.TextArray(0, 1), "");
}

TEST(TextTable, InsertAndDeleteRows)
{
    TextTable t(layout("1;2;3"));
    // InsertRow(n) puts an empty row before row n, so InsertRow(3) on ";1;2;3" lands before "2".
    t.InsertRow(1);
    EXPECT_EQ(shown(t), ";1;2;3");
    t.InsertRow(3);
    EXPECT_EQ(shown(t), ";1;;2;3");
    // Deleting row 1 shifts the blank row from 3 to 2, so the second delete removes it.
    t.DeleteRow(1);
    t.DeleteRow(2);
    EXPECT_EQ(shown(t), "1;2;3");
    t.DeleteRow(4); // beyond the end: nothing
    t.DeleteRow(0);
    EXPECT_EQ(shown(t), "1;2;3");
    // Inserting at RowCount() + 1 appends a row.
    t.InsertRow(t.RowCount() + 1);
    EXPECT_EQ(t.RowCount(), 4);

    TextTable empty;
    empty.InsertRow(1);
    EXPECT_EQ(empty.RowCount(), 1);
}

TEST(TextTable, ClearRemovesEverything)
{
    TextTable t(layout("a|b;c|d"));
    t.Clear();
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_EQ(t.TextArray(1, 1), "");
}

TEST(TextTable, FindColumnAndRowAreWholeTextExactCase)
{
    TextTable t(layout("name|label|value;ask|A|1;Ask|B|2;ask|C|3"));
    // A result of 0 means not found. "lab" fails because only whole cells match. "name" from
    // column 2 skips column 1. "ask" from row 3 skips row 2 and finds row 4. "ASK" fails because
    // case matters.
    struct Case {
        const char* text;
        int start;
        int where;
        int column;
        int row;
    } cases[] = {
        // text, start, row/column searched, FindColumn, FindRow (in column 1 from start)
        {"label", 1, 1, 2, 0},
        {"lab", 1, 1, 0, 0},
        {"value", 3, 1, 3, 0},
        {"name", 2, 1, 0, 0},
        {"ask", 1, 1, 0, 2},
        {"ask", 3, 1, 0, 4},
        {"Ask", 1, 1, 0, 3},
        {"ASK", 1, 1, 0, 0},
        {"ask", 5, 1, 0, 0},
        {"ask", 99, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.FindColumn(c.text, c.start, c.where), c.column) << c.text << " from " << c.start;
        EXPECT_EQ(t.FindRow(c.text, c.start, 1), c.row) << c.text << " from " << c.start;
    }
    // The third argument of FindRow is the column searched. Columns 0 and 9 lie outside the grid
    // and give 0.
    EXPECT_EQ(t.FindRow("A", 1, 2), 2);
    EXPECT_EQ(t.FindRow("A", 1, 0), 0);
    EXPECT_EQ(t.FindRow("A", 1, 9), 0);
    EXPECT_EQ(t.FindColumn("A", 1, 9), 0);
}

TEST(TextTable, LoadsATwoDimensionalArrayWithItsFieldNamesAsRowOne)
{
    TextTable t;
    // Each inner list becomes one row in order, so the field names end up in row 1.
    t.SetContents(Array2D{{"ID", "Navn"}, {"1", "Hovedlager"}, {"2", "Butikk"}});
    EXPECT_EQ(shown(t), "ID|Navn;1|Hovedlager;2|Butikk");
    t.DeleteRow(1);
    EXPECT_EQ(shown(t), "1|Hovedlager;2|Butikk");
    t.SetContents(Array2D{});
    EXPECT_EQ(t.RowCount(), 0);
}

TEST(TextTable, RowTextWithAnotherSeparatorBuildsAList)
{
    TextTable t;
    t.SetTextArray(1, 1, "a");
    t.SetTextArray(2, 1, "b");
    t.SetTextArray(3, 1, "c");
    t.SetColSeparator(',');
    EXPECT_EQ(t.ColSeparator(), int(','));
    EXPECT_EQ(t.RowText(1), "a,b,c");
}

TEST(TextTable, SetRowTextReplacesOrBlanksARow)
{
    TextTable t(layout("a|b|c;d|e|f"));
    // A shorter row text is padded to the width of 3. A null string blanks the row but keeps it.
    t.SetRowText(1, layout("x"));
    EXPECT_EQ(shown(t), "x||;d|e|f");
    t.SetRowText(2, QString());
    EXPECT_EQ(shown(t), "x||;||");
    EXPECT_EQ(t.RowCount(), 2);
    // Writing row 4 creates row 3 as well and widens every row to four cells.
    t.SetRowText(4, layout("1|2|3|4"));
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.ColCount(), 4);
    EXPECT_EQ(t.RowText(4), layout("1|2|3|4"));
}

TEST(TextTable, OwnSeparatorsSplitAndJoin)
{
    TextTable t;
    t.SetRowSeparator(5);
    t.SetColSeparator(4);
    // Characters 6 and 7 sit inside a cell, which only works because the separators are now 4 and
    // 5.
    const QString text = QStringLiteral("a") + QChar(4) + layout("x|y;z") + QChar(5) + QStringLiteral("b") + QChar(4) + "c";
    t.SetText(text);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.TextArray(2, 1), layout("x|y;z")) << "characters 6 and 7 are plain text here";
    EXPECT_EQ(t.Text(), text);
}

TEST(TextTable, SortsByTextKeysInNorwegianOrder)
{
    TextTable t(layout("3|Å|x;1|b|x;2|Æ|y;4|a|x;5|ø|y;6|B|x"));
    // In these cases the arguments are the column, 0 for text or 1 for number, and 1 for ascending
    // or 0 for descending. The rows "b" and "B" compare equal and keep their input order.
    t.AddSortKey(2, 0, 1);
    t.Sort();
    EXPECT_EQ(shown(t), "4|a|x;1|b|x;6|B|x;2|Æ|y;5|ø|y;3|Å|x") << "case-insensitive, æ ø å last, equal keys stable";

    t.ClearSortKeys();
    // Descending on column 3 puts the "y" rows first, then column 1 ascending orders each group.
    t.AddSortKey(3, 0, 0);
    t.AddSortKey(1, 1, 1);
    t.Sort();
    EXPECT_EQ(shown(t), "2|Æ|y;5|ø|y;1|b|x;3|Å|x;4|a|x;6|B|x");
}

TEST(TextTable, SortsNumericKeysAsNumbers)
{
    // A comma decimal separator makes "-1,5" read as -1.5 and "2,25" as 2.25. The empty cell and
    // "abc" both count as 0 and stay in input order in both directions.
    host::NumberFormat::setCurrent({QLatin1Char(',')});
    TextTable t(layout("10;9;-1,5;;abc;2,25;100"));
    t.AddSortKey(1, 1, 1);
    t.Sort();
    EXPECT_EQ(shown(t), "-1,5;;abc;2,25;9;10;100") << "empty and non-numbers count as 0";
    t.ClearSortKeys();
    t.AddSortKey(1, 1, 0);
    t.Sort();
    EXPECT_EQ(shown(t), "100;10;9;2,25;;abc;-1,5");
}

TEST(TextTable, SortWithoutKeysKeepsTheOrder)
{
    TextTable t(layout("b;a"));
    // With no keys, Sort leaves the rows as they are.
    t.Sort();
    EXPECT_EQ(shown(t), "b;a");
}

TEST(TextTable, HoldsAFullSheet)
{
    TextTable t;
    // 480000 cells, each holding r*100+c, so cell (15, 32000) holds "3200015".
    for (int r = 1; r <= 32000; ++r)
        for (int c = 1; c <= 15; ++c)
            t.SetTextArray(c, r, QString::number(r * 100 + c));
    const QString text = t.Text();
    TextTable loaded(text);
    EXPECT_EQ(loaded.RowCount(), 32000);
    EXPECT_EQ(loaded.ColCount(), 15);
    EXPECT_EQ(loaded.TextArray(15, 32000), "3200015");
    EXPECT_EQ(loaded.Text(), text);
}

} // namespace
