/*
 * Tests the count sheet's filter command. The command settles unsaved changes, asks for a
 * FilterChoice and fetches the matching stock positions into the sheet's lines. The cases cover
 * the 32000-line limit, the cancel paths, a failing query, undefined names, column placement under
 * both layouts, filling counts out with book stock, location ranges, and item groups with their
 * subgroups. The expected figures rest on the company data of the fixture.
 */
#include "tests/fixtures/CountSheetFixture.h"

#include "component/filter/FilterChoice.h"
#include "component/filter/FilterGroups.h"
#include "host/core/Amount.h"
#include "host/stock/qf_vareGrp.h"
#include "host/stock/storageC.h"

namespace {

using component::FilterChoice;
using component::FilterOutcome;
using fixtures::SheetLayouts;
using host::Amount;

// Returns n whole units in the sheet's text form.
QString units(qint64 n) { return Amount::fromUnits(n).toString(); }

FilterChoice storage(qint32 id)
{
    FilterChoice choice;
    choice.Storage = id;
    return choice;
}

FilterChoice filledOut(FilterChoice choice)
{
    choice.FyllutAntall = true;
    return choice;
}

class FetchByFilter : public fixtures::CountSheetTest {
protected:
    // The filter command with the user choosing this selection; every
    // question the command asks before must be scripted.
    FilterOutcome filter(const FilterChoice& choice)
    {
        asked = 0;
        // The chooser lambda is the only question answered here, and asked counts how often the
        // command reached it.
        return sheet().p_FilterCommand([&](component::SheetContext&) {
            ++asked;
            return std::optional<FilterChoice>(choice);
        });
    }
    // Adds positions of item 2001 without location to storage 3 until it
    // holds n, in one statement.
    void fillStorage3(int n)
    {
        // The recursive CTE yields i from 0 to n - have - 1, that is n - have new rows, with ids
        // following the highest existing one. For example, with 1 position held,
        // fillStorage3(32000) inserts 31999 rows.
        const int have = company.scalar("select count(*) from c..varelager where lager = 3").toInt();
        const qint64 firstId = company.scalar("select max(id) from c..varelager").toLongLong() + 1;
        us().database().execute(
            QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1)"
                           " insert into varelager (id, vareident, lager, lokasjonid, inn, ut, reservert)"
                           " select %2 + i, '2001', 3, 0, 0, 0, 0 from n")
                .arg(n - have - 1)
                .arg(firstId));
    }
    // The sheet's lines as "item@location count differ", one per line.
    QStringList counted()
    {
        QStringList out;
        for (int row = 1; row <= lines().RowCount(); ++row)
            out << QStringLiteral("%1@%2 %3 %4")
                       .arg(lines().cell(row, cols().ident), lines().cell(row, cols().location),
                            lines().cell(row, cols().count), lines().cell(row, cols().differ));
        return out;
    }
    // Maps a data column to its display column in lcReg, or returns 0 when that column is not
    // shown.
    int displayColumnOf(int dataCol)
    {
        for (int col = 1; col <= sheet().lcReg().Cols(); ++col)
            if (sheet().lcReg().ColData(col) == dataCol)
                return col;
        return 0;
    }

    int asked = 0;
};

TEST_F(FetchByFilter, ExactlyTheLimitLoadsAndOneMorePositionIsRefusedLeavingTheSheet)
{
    open();
    ui.clearLog();
    fillStorage3(32000);
    // Exactly 32000 positions load without a message.
    ASSERT_EQ(filter(storage(3)), FilterOutcome::Fetched);
    EXPECT_EQ(lines().RowCount(), 32000);
    EXPECT_EQ(sheet().lcReg().Rows(), 32000);
    EXPECT_EQ(lines().cell(32000, cols().ident), "2001");
    EXPECT_EQ(ui.log(), "");

    // One position over the limit is refused with a message. The existing lines stay, including
    // the count 4 typed just before, and bulk loading is off afterwards.
    fillStorage3(32001);
    lines().setCell(1, cols().count, "4");
    EXPECT_EQ(filter(storage(3)), FilterOutcome::Refused);
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] Utvalget er for stort (over 32.000 varelinjer).");
    EXPECT_EQ(lines().RowCount(), 32000);
    EXPECT_EQ(sheet().lcReg().Rows(), 32000);
    EXPECT_EQ(lines().cell(1, cols().count), "4");
    EXPECT_FALSE(sheet().isBulkLoading());
}

TEST_F(FetchByFilter, UnsavedChangesAreSettledFirstAndCancelKeepsThemWithoutAskingTheSelection)
{
    open();
    putLine(1, {{cols().ident, "1001"}, {cols().storage_id, "1"}, {cols().location_id, "1"}, {cols().count, "3"}});
    sheet().setDirty(true);

    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", component::MsgAnswer::Cancel);
    // Cancel on the save question ends the command as Kept before the selection is asked, and the
    // dirty line stays.
    EXPECT_EQ(filter(storage(1)), FilterOutcome::Kept);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(lines().RowCount(), 1);
    EXPECT_TRUE(sheet().isDirty());

    // No drops the lines; a selection without positions leaves none.
    FilterChoice nothing = storage(2);
    nothing.FromLocationStr = "X-01";
    nothing.ToLocationStr = "X-99";
    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", component::MsgAnswer::No);
    // No discards the lines. A location range without positions still ends as Fetched, with zero
    // lines.
    EXPECT_EQ(filter(nothing), FilterOutcome::Fetched);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lines().RowCount(), 0);
    // lcReg keeps one empty display row while lines holds none.
    EXPECT_EQ(sheet().lcReg().Rows(), 1);
    EXPECT_FALSE(sheet().isDirty());
}

TEST_F(FetchByFilter, ACancelledSelectionChangesNothing)
{
    open();
    putLine(1, {{cols().ident, "1001"}});
    // An empty optional from the chooser counts as a cancel, leaving the lines and the fill-in
    // flag untouched.
    EXPECT_EQ(sheet().p_FilterCommand([](component::SheetContext&) { return std::optional<FilterChoice>(); }),
              FilterOutcome::Cancelled);
    EXPECT_EQ(lines().RowCount(), 1);
    EXPECT_FALSE(sheet().fillInCount());
}

TEST_F(FetchByFilter, AFailingListEndsTheCommandWithoutLeavingTheSheetBulkLoading)
{
    open();
    putLine(1, {{cols().ident, "1001"}});
    // The count still works; the list of the positions' fields does not.
    us().database().execute("alter table varer drop column enhet");
    EXPECT_ANY_THROW(filter(filledOut(storage(1))));
    EXPECT_FALSE(sheet().isBulkLoading());
    EXPECT_EQ(lines().RowCount(), 1);
}

TEST_F(FetchByFilter, PositionsWithoutStorageOrLocationGetTheUndefinedName)
{
    open();
    ASSERT_EQ(filter(storage(0)), FilterOutcome::Fetched);
    ASSERT_EQ(lines().RowCount(), 1);
    // Column 1 holds the position id, and storage 0 and location 0 are shown as "<undefined>".
    EXPECT_EQ(lines().cell(1, 1), "6");
    EXPECT_EQ(lines().cell(1, cols().storage_id), "0");
    EXPECT_EQ(lines().cell(1, cols().storage), "<undefined>");
    EXPECT_EQ(lines().cell(1, cols().location_id), "0");
    EXPECT_EQ(lines().cell(1, cols().location), "<undefined>");

    ASSERT_EQ(filter(storage(3)), FilterOutcome::Fetched);
    ASSERT_EQ(lines().RowCount(), 1);
    // The second fetch replaces the lines instead of appending to them.
    EXPECT_EQ(lines().cell(1, cols().storage), "Ytterlager");
    EXPECT_EQ(lines().cell(1, cols().location), "<undefined>");
}

class FetchLayouts : public FetchByFilter, public ::testing::WithParamInterface<SheetLayouts> {};

TEST_P(FetchLayouts, EveryFetchedColumnStandsUnderItsKey)
{
    open(GetParam());
    ASSERT_EQ(filter(storage(1)), FilterOutcome::Fetched);
    ASSERT_EQ(lines().RowCount(), 3) << "the expired item's position is left out";
    // This finds the row of position 1.
    const int row = lines().findRow("1", 1, 1);
    ASSERT_GT(row, 0);
    const auto& c = cols();
    const std::pair<int, QString> expected[] = {
        {c.ident, "1001"},  {c.itemname, "Kaffe filtermalt 250 g"}, {c.storage_id, "1"}, {c.storage, "Hovedlager"},
        {c.location_id, "1"}, {c.location, "A-01"},                 {c.inn, units(124)},  {c.out, units(52)},
        {c.reserved, units(5)},
    };
    for (const auto& [col, text] : expected)
        EXPECT_EQ(lines().cell(row, col), text) << lines().keyOf(col).toStdString();
    // The host layout has a unit column, while the built-in layout's unit key maps to 0.
    if (GetParam() == SheetLayouts::Host)
        EXPECT_EQ(lines().cell(row, c.unit), "STK");
    else
        EXPECT_EQ(c.unit, 0) << "the built-in layout has no unit column";
    // Without filling out, the count and difference stay empty.
    EXPECT_EQ(lines().cell(row, c.count), "");
    EXPECT_EQ(lines().cell(row, c.differ), "");
}

INSTANTIATE_TEST_SUITE_P(BuiltInAndHost, FetchLayouts, ::testing::Values(SheetLayouts::BuiltIn, SheetLayouts::Host),
                         [](const auto& info) { return info.param == SheetLayouts::Host ? "Host" : "BuiltIn"; });

TEST_F(FetchByFilter, FillingOutCountsTheBookStockAndNothingBelowZero)
{
    open();
    // Storage 2: item 1001 with 5 in the books, 1002 with -2.
    company.execute("update c..varelager set inn = 5, ut = 0 where id = 2");
    company.execute("insert into c..varelager (id, vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                    " values (50, '1002', 2, 4, 4, 0, 2, 0)");
    const struct {
        bool fillOut;
        QStringList lines;
    } cases[] = {
        {false, {"1001@K-01  ", "1002@K-01  "}},
        {true, {"1001@K-01 5 0", "1002@K-01 0 2"}},
    };
    // When filling out, the count is the book stock clamped at 0, and the difference is count
    // minus book. Item 1002, with -2 in the books, gets count 0 and difference 2.
    for (const auto& t : cases) {
        FilterChoice choice = storage(2);
        choice.FyllutAntall = t.fillOut;
        ASSERT_EQ(filter(choice), FilterOutcome::Fetched);
        EXPECT_EQ(counted(), t.lines) << t.fillOut;
        EXPECT_EQ(sheet().fillInCount(), t.fillOut);
        EXPECT_FALSE(sheet().isBulkLoading());
        // Filling out does not mark the sheet dirty.
        EXPECT_FALSE(sheet().isDirty());
    }
}

TEST_F(FetchByFilter, FillingOutLeavesACountedLineAsItIs)
{
    open();
    putLine(1, {{1, "1"}, {cols().ident, "1001"}, {cols().inn, "124"}, {cols().out, "52"}, {cols().count, "70"},
                {cols().differ, "-2"}});
    putLine(2, {{1, "2"}, {cols().ident, "1001"}, {cols().inn, "10"}, {cols().out, "3"}});
    sheet().setFillInCount(true);
    sheet().p_FillOutCounts();
    EXPECT_EQ(lines().cell(1, cols().count), "70");
    EXPECT_EQ(lines().cell(1, cols().differ), "-2");
    EXPECT_EQ(lines().cell(2, cols().count), units(7));
    EXPECT_EQ(lines().cell(2, cols().differ), units(0));
}

// A filled-out count that was emptied is nobody's count: showing the line
// does not put one there.
TEST_F(FetchByFilter, WhileFillingOutALineWhoseCountWasEmptiedStaysUncounted)
{
    open();
    ASSERT_EQ(filter(filledOut(storage(2))), FilterOutcome::Fetched);
    lines().setCountAndDiffer(1, QString(), Amount());
    ASSERT_EQ(lines().cell(1, cols().count), "");
    // Reading the amount column's display text, which shows 7 units, must not write a count back
    // into the line.
    EXPECT_EQ(grid().text(displayColumnOf(cols().amount), 1), units(7));
    EXPECT_EQ(lines().cell(1, cols().count), "");
    EXPECT_EQ(lines().cell(1, cols().differ), "");
}

TEST_F(FetchByFilter, AHistoricCountIsFilledOutWithTheBookStockOfItsMoment)
{
    open();
    // The entered date moves the count moment back, and losing focus applies it before the fetch.
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    ui.clearLog();
    ASSERT_EQ(filter(filledOut(storage(1))), FilterOutcome::Fetched);
    host::qf_lager::storageC stock;
    stock.setUs(&us());
    const auto& c = cols();
    for (int row = 1; row <= lines().RowCount(); ++row) {
        // Each row's expectation is recomputed from storageC's stock at the sheet's count moment,
        // using the same clamp at zero as filling out.
        const Amount book = stock.GetCalculatedStorage(Amount::fromVariant(lines().cell(row, 1)).value(),
                                                       sheet().countMoment());
        const Amount count = std::max(book, Amount());
        EXPECT_EQ(lines().cell(row, c.count), book < Amount() ? "0" : count.toString()) << row;
        EXPECT_EQ(lines().cell(row, c.differ), (count - book).toString()) << row;
    }
    // Position 1 held 70 on 1 March, 72 today.
    const int first = lines().findRow("1", 1, 1);
    ASSERT_GT(first, 0);
    EXPECT_EQ(lines().cell(first, c.count), units(70));
}

TEST_F(FetchByFilter, TheLocationRangeNeedsBothEnds)
{
    open();
    const struct {
        QString from, to;
        QStringList items;
    } cases[] = {
        {"A-01", "A-02", {"1001@A-01", "1002@A-02"}},
        {"A-02", "A-01", {"1001@A-01", "1002@A-02"}},
        {"A-01", "", {"1001@A-01", "1002@A-02", "2001@B-01"}},
        {"", "B-01", {"1001@A-01", "1002@A-02", "2001@B-01"}},
    };
    // Reversed ends give the same range, and an empty end drops the range so the whole storage is
    // fetched.
    for (const auto& t : cases) {
        FilterChoice choice = storage(1);
        choice.FromLocationStr = t.from;
        choice.ToLocationStr = t.to;
        ASSERT_EQ(filter(choice), FilterOutcome::Fetched);
        QStringList items;
        for (int row = 1; row <= lines().RowCount(); ++row)
            items << lines().cell(row, cols().ident) + "@" + lines().cell(row, cols().location);
        EXPECT_EQ(items, t.items) << t.from.toStdString() << ".." << t.to.toStdString();
    }
}

TEST_F(FetchByFilter, AGroupWithItsSubgroupsDepthFirst)
{
    open();
    host::qf_vareGrpLib::qf_vareGrp groups;
    groups.setUs(&us());
    // The group list is a quoted, comma-separated list with the subgroups following the group
    // depth first, so 111, under 11, comes before 12. Without subgroups only the group itself is
    // listed, and a blank group gives an empty list.
    EXPECT_EQ(component::FilterGroupList(groups, "10", true), "'10','11','111', '12'");
    EXPECT_EQ(component::FilterGroupList(groups, "10", false), "'10'");
    EXPECT_EQ(component::FilterGroupList(groups, "111", true), "'111'");
    EXPECT_EQ(component::FilterGroupList(groups, " ", true), "");

    FilterChoice choice = storage(1);
    choice.Group = component::FilterGroupList(groups, "10", true);
    // Old_Articles is set together with the group filter.
    choice.Old_Articles = true;
    ASSERT_EQ(filter(choice), FilterOutcome::Fetched);
    // Only the items of storage 1 that fall in group 10 or its subgroups are fetched.
    EXPECT_EQ(counted(), QStringList({"1001@A-01  ", "1002@A-02  "}));
}

} // namespace
