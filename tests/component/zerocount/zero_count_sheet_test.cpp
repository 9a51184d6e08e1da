/*
 * Drives the count sheet's zero-count command end to end. The user's choice is injected through
 * zeroCount, and message-box answers are queued on ui before the command runs. The tests then
 * check the sheet's lines, grid, date controls, dirty and bulk-loading flags, and the ui log. The
 * later tests also save the sheet and check the company's books through company.scalar and
 * innMinusUt.
 */
#include "tests/component/zerocount/ZeroCountFixture.h"

#include "component/common/SubMini.h"
#include "component/zerocount/ZeroCount.h"
#include "host/core/Amount.h"

namespace {

using component::MsgAnswer;
using component::ZeroCountChoice;
using host::Amount;
using host::ui::CommandControl;

// The exact informational text logged when more positions match than RowLimit lets the sheet load
// at once.
const QString TooMany = QStringLiteral(
    "msgbox[Informasjon] Det er for mange linjer til å hente disse i en telling. Når gjeldene nulltelling er lagret"
    " kan du hente resterende linjer ved å hente samme utvalg for nulltelling på nytt");

class ZeroCountSheet : public zerocounttest::ZeroCountTest {
protected:
    // The command, with the user choosing as given (nothing: Cancel).
    void zeroCount(std::optional<ZeroCountChoice> chosen)
    {
        // The callback ignores the SheetContext and answers the same captured choice each time it
        // is asked.
        sheet().p_nulltelling([chosen](component::SheetContext&) { return chosen; });
    }

    void typedLine()
    {
        // One typed line with a count of 5, marked dirty, so a zero count finds lines already in
        // the sheet.
        putLine(1, {{cols().ident, "1001"}, {cols().storage_id, "1"}, {cols().location_id, "1"}, {cols().count, "5"}});
        sheet().setDirty(true);
    }

    QStringList column(int dataCol)
    {
        QStringList cells;
        for (int row = 1; row <= lines().RowCount(); ++row)
            cells << lines().cell(row, dataCol);
        return cells;
    }

    qint64 countLinesOf(qint32 position)
    {
        // Counts the position's leveringslinje rows with pickid -997 or -998.
        return company.scalar(QStringLiteral("select count(*) from c..leveringslinje where pickid in (-997,-998)"
                                             " and varelagerid = %1").arg(position)).toLongLong();
    }
};

TEST_F(ZeroCountSheet, CancelOrNoLeavesTheSheetAsItWas)
{
    typedLine();
    sheet().txtDate.setText("01.05.2024");
    sheet().txtDate_LostFocus();
    // Keeps the moment and the text after the date change, so both attempts below can be shown to
    // leave them unchanged.
    const QString moment = sheet().countMoment();
    const QString text = lines().text();

    // The first attempt is cancelled at the choice. The second answers No to the replace question.
    zeroCount(std::nullopt);
    ui.answerMsgBox("Det finnes allerede linjer i tellebildet. Vil du erstatte dem med nulltellingen?",
                    "Linjer i tellebildet", MsgAnswer::No);
    zeroCount(choice("02.04.2024", "06.05.2024", {1}));

    EXPECT_EQ(lines().text(), text);
    EXPECT_EQ(sheet().countMoment(), moment);
    EXPECT_EQ(sheet().txtDate.Text(), "01.05.2024");
    EXPECT_TRUE(sheet().isDirty());
    EXPECT_FALSE(sheet().isBulkLoading());
}

TEST_F(ZeroCountSheet, YesReplacesTheLinesWithZeroCountsForToday)
{
    typedLine();
    ui.answerMsgBox("Det finnes allerede linjer i tellebildet. Vil du erstatte dem med nulltellingen?",
                    "Linjer i tellebildet", MsgAnswer::Yes);
    zeroCount(choice("02.04.2024", "06.05.2024", {1}));

    EXPECT_EQ(lines().RowCount(), 4);
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(column(cols().count), QStringList({"0", "0", "0", "0"}));
    EXPECT_TRUE(sheet().isDirty());
    EXPECT_FALSE(sheet().isBulkLoading());
    // The period's to date becomes the count moment without a time, and cmbTid is disabled. In the
    // next test a past date enables it. PanelText(2) reports the four lines.
    EXPECT_EQ(sheet().countMoment(), "06.05.2024");
    EXPECT_FALSE(sheet().cmbTid.Enabled());
    EXPECT_EQ(menu().PanelText(2), "4 Linje(r)");
}

TEST_F(ZeroCountSheet, APastCountTakesTheChosenDateAndTimeOfDay)
{
    struct Case {
        bool endOfDay;
        int entry;
        const char* moment;
    };
    // endOfDay picks cmbTid entry 1 and 23:59:59, otherwise entry 0 and 00:00:00. Either way
    // position 1 shows its books up to 01.05, which are 48, with differ -48 against the zero
    // count.
    for (const Case& c : {Case{true, 1, "01.05.2024 23:59:59"}, Case{false, 0, "01.05.2024 00:00:00"}}) {
        // Each case starts from a cleaned sheet, and setDirty(false) at the end leaves the next
        // one not dirty.
        sheet().p_Clean();
        zeroCount(choice("02.04.2024", "01.05.2024", {1}, c.endOfDay));
        EXPECT_EQ(sheet().txtDate.Text(), "01.05.2024");
        EXPECT_TRUE(sheet().cmbTid.Enabled());
        EXPECT_EQ(sheet().cmbTid.ListIndex(), c.entry);
        EXPECT_EQ(sheet().countMoment(), c.moment);
        const int row = lines().findRow("1", 1, component::SheetLines::StockIdColumn);
        ASSERT_GT(row, 0);
        EXPECT_EQ(component::ToAmount(lines().cell(row, cols().amount)), Amount::fromUnits(48));
        EXPECT_EQ(component::ToAmount(lines().cell(row, cols().differ)), Amount::fromUnits(-48));
        sheet().setDirty(false);
    }
}

TEST_F(ZeroCountSheet, PositionsWithoutStorageOrLocationAreNamedUndefined)
{
    zeroCount(choice("02.04.2024", "06.05.2024", {0, 3}));
    ASSERT_EQ(lines().RowCount(), 2);
    // Sorting by stock id fixes the row order. Storage id 0 and location id 0 both show as
    // "<undefined>".
    lines().sortBy(component::SheetLines::StockIdColumn, 1);
    EXPECT_EQ(column(component::SheetLines::StockIdColumn), QStringList({"5", "6"}));
    EXPECT_EQ(column(cols().storage_id), QStringList({"3", "0"}));
    EXPECT_EQ(column(cols().storage), QStringList({"Ytterlager", "<undefined>"}));
    EXPECT_EQ(column(cols().location_id), QStringList({"0", "0"}));
    EXPECT_EQ(column(cols().location), QStringList({"<undefined>", "<undefined>"}));
}

TEST_F(ZeroCountSheet, NothingFoundLeavesAnEmptySheetWithoutChanges)
{
    // Counting position 2 inside the period leaves storage 2 with nothing, so the sheet stays
    // empty: no lines, the grid's single row, not dirty and no message.
    countLine(2, "05.05.2024 10:00:00"); // storage 2 holds position 2 alone
    ui.clearLog();

    zeroCount(choice("01.04.2024", "06.05.2024", {2}));

    EXPECT_EQ(lines().RowCount(), 0);
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_FALSE(sheet().isDirty());
    EXPECT_EQ(ui.log(), "");
}

TEST_F(ZeroCountSheet, AFailureIsShownWithItsStepAndChangesNothing)
{
    typedLine();
    const QString text = lines().text();
    ui.answerMsgBox("Det finnes allerede linjer i tellebildet. Vil du erstatte dem med nulltellingen?",
                    "Linjer i tellebildet", MsgAnswer::Yes);
    ui.clearLog();
    // An empty storage list fails after the Yes answer. section('\n', 1) drops the log's first
    // line, and the warning carries an empty Errstep while the typed line stays.
    zeroCount(choice("02.04.2024", "06.05.2024", {}));

    EXPECT_EQ(ui.log().section('\n', 1), "msgbox[Advarsel] Ingen lager er valgt. Du må minst velge ett lager\r\n\r\nErrstep: ");
    EXPECT_EQ(lines().text(), text);
    EXPECT_FALSE(sheet().isBulkLoading());
}

TEST_F(ZeroCountSheet, MoreThanTheLimitLoadsTheLimitAndSavingBringsTheRestNext)
{
    // Storage 3 also holds position 5, so RowLimit + 6 positions match, and the load stops at
    // RowLimit with the TooMany message.
    addPositions(component::ZeroCountStatement::RowLimit + 5); // with position 5: limit + 6
    ui.clearLog();
    zeroCount(choice("02.04.2024", "06.05.2024", {3}));

    EXPECT_EQ(lines().RowCount(), component::ZeroCountStatement::RowLimit);
    EXPECT_TRUE(sheet().isDirty());
    EXPECT_EQ(ui.log(), TooMany);

    // Saving empties the sheet. The same choice then finds the 6 positions left, now under the
    // limit, and shows no message.
    sheet().Save();
    EXPECT_EQ(lines().RowCount(), 0);
    ui.clearLog();
    zeroCount(choice("02.04.2024", "06.05.2024", {3}));

    EXPECT_EQ(lines().RowCount(), 6);
    EXPECT_EQ(ui.log(), "");
}

TEST_F(ZeroCountSheet, TheSaveLeavesOutAZeroForAPositionCountedElsewhereSinceAndSaysSo)
{
    zeroCount(choice("02.04.2024", "06.05.2024", {1}));
    ASSERT_EQ(lines().RowCount(), 4);
    // Another workstation saves its count of position 3 (1002 at A-02) first.
    countLine(3, "06.05.2024 12:00:00");
    // Position 3's books after the other count, to show that the save adds no zero on top of them.
    const Amount books3 = company.innMinusUt(3);
    // The user typed a count of their own over the zero of position 4.
    const int row4 = lines().findRow("4", 1, component::SheetLines::StockIdColumn);
    lines().setCountAndDiffer(row4, "390", Amount::fromUnits(400));
    // Position 4 is also counted elsewhere, yet its typed 390 is saved. Only 1002 is listed, and
    // the books of position 4 become 390.
    countLine(4, "06.05.2024 12:00:00");
    ui.clearLog();

    sheet().Save();

    EXPECT_TRUE(ui.log().contains("msgbox[Lagrer varetelling] Disse linjene fra nulltellingen ble ikke lagret, fordi"
                                  " varen er telt på lageret etter at nulltellingen ble hentet:\n1002 (Hovedlager, A-02)\n"))
        << ui.log().toStdString();
    // One count line for position 3, the other workstation's.
    EXPECT_EQ(countLinesOf(3), 1);
    EXPECT_EQ(company.innMinusUt(3), books3);
    for (const auto& [position, count] : {std::pair{1, 0}, {4, 390}, {7, 0}}) {
        EXPECT_EQ(company.innMinusUt(position), Amount::fromUnits(count)) << position;
    }
    EXPECT_EQ(lines().RowCount(), 0);
}

} // namespace
