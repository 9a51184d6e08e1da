/*
 * Tests the count moment: a past date, typed or picked in the calendar, makes the count historic
 * and recomputes each line's amount, the book stock at that moment, and its difference, behind a
 * progress form. On today's date the difference comes from inn-minus-ut and the amount stays
 * empty. cmbTid chooses the start or the end of the day; the moment is the date plus that choice's
 * time value. Dates that are refused, a calendar closed without a choice, and bulk loading all
 * leave the moment as it was. A historic count also disables showing reserved stock, and the
 * warning-days field is always kept a number.
 */
#include "tests/fixtures/CountSheetFixture.h"

#include "host/core/Amount.h"

namespace {

using fixtures::SheetLayouts;
using host::Amount;

QString units(qint64 n) { return Amount::fromUnits(n).toString(); }

// The small company's positions 1 (1001 at A-01: 72 today, 70 at the start
// of 1 March, 50 after 15 March), 3 (1002 at A-02: -6; 24 on the evening of
// 15 February) and 4 (2001 at B-01: 400 from 1 March 07:30).
class CountMoment : public fixtures::CountSheetTest {
protected:
    // Three lines at positions 1, 3 and 4, the last one not counted; the log is cleared so each
    // test sees only what follows.
    void openWithLines(SheetLayouts layouts = SheetLayouts::BuiltIn)
    {
        open(layouts);
        addPosition(1, "1001", 1, 1, "60");
        addPosition(2, "1002", 1, 2, "0");
        addPosition(3, "2001", 1, 3, "");
        ui.clearLog();
    }
    void addPosition(int row, const QString& item, int storage, int location, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, item},
                      {c.storage_id, QString::number(storage)},
                      {c.location_id, QString::number(location)},
                      {c.count, count}});
        sheet().p_FillStockFigures(row, true);
    }
    QString amount(int row) { return lines().cell(row, cols().amount); }
    QString differ(int row) { return lines().cell(row, cols().differ); }
    void typeDate(const QString& text)
    {
        sheet().txtDate.setText(text);
        sheet().txtDate_LostFocus();
    }
    bool showedProgress() { return ui.log().contains("modeless frmBuzy"); }
};

TEST_F(CountMoment, TodayTakesTheDifferenceFromInMinusOut)
{
    openWithLines();
    EXPECT_FALSE(sheet().p_IsHistoricCount());
    // Today: 60 - 72 = -12 and 0 - -6 = 6; an uncounted line keeps an empty difference, and no
    // amount is filled in.
    EXPECT_EQ(differ(1), units(60 - 72));
    EXPECT_EQ(differ(2), units(0 - -6));
    EXPECT_EQ(differ(3), "");
    EXPECT_EQ(amount(1), "");
}

TEST_F(CountMoment, APastDateRecomputesEveryLineAtThatMoment)
{
    openWithLines();
    typeDate("1.3.2024");

    // The typed date is written back with two-digit day and month, and the time choice becomes
    // available.
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    EXPECT_TRUE(sheet().p_IsHistoricCount());
    // Without time values the moment ends in a blank: the start of the day.
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 ");
    // At the start of that day, position 4 has not yet had its 400, so its amount is 0; the
    // differences are 60 - 70 = -10 and 0 - -6 = 6.
    EXPECT_EQ(amount(1), units(70));
    EXPECT_EQ(amount(2), units(-6));
    EXPECT_EQ(amount(3), units(0));
    EXPECT_EQ(differ(1), units(-10));
    EXPECT_EQ(differ(2), units(6));
    EXPECT_EQ(differ(3), "") << "a line without a count keeps an empty difference";
    EXPECT_TRUE(showedProgress());
    EXPECT_TRUE(ui.log().contains("hide frmBuzy"));
    EXPECT_TRUE(ui.log().contains("8000ms] \r\n")) << ui.log().toStdString();
}

TEST_F(CountMoment, AnotherPastDateRecomputesAgain)
{
    openWithLines();
    typeDate("01.03.2024");
    typeDate("20.01.2024");
    // A second past date recomputes every line: 100 in stock gives 60 - 100 = -40.
    EXPECT_EQ(amount(1), units(100));
    EXPECT_EQ(amount(2), units(0));
    EXPECT_EQ(differ(1), units(-40));
}

TEST_F(CountMoment, TheEndOfTheDayCountsThatDaysMovements)
{
    openWithLines(SheetLayouts::Host);
    typeDate("15.03.2024");
    // The host's layout gives the start of the day the time 00:00:00, and a tip about counting
    // back in time is shown once.
    EXPECT_EQ(sheet().countMoment(), "15.03.2024 00:00:00");
    EXPECT_EQ(amount(1), units(70));
    EXPECT_EQ(ui.log().count("tip["), 1);
    EXPECT_TRUE(ui.log().contains("Du teller for en dato tilbake i tid.\r\nLagerbeholdningen beregnes for valgt dato og "
                                  "tidspunkt."));

    // Index 1 is the end of the day, which takes in that day's movements: position 1 drops to 50
    // (difference 60 - 50 = 10), and position 4 holds 400.
    sheet().cmbTid.setListIndex(1);
    sheet().cmbTid_Click();
    EXPECT_EQ(sheet().countMoment(), "15.03.2024 23:59:59");
    EXPECT_EQ(amount(1), units(50));
    EXPECT_EQ(amount(3), units(400));
    EXPECT_EQ(differ(1), units(10));
}

TEST_F(CountMoment, ATimeOfDayGivingTheSameMomentRecomputesNothing)
{
    openWithLines();
    typeDate("01.03.2024");
    ui.clearLog();
    // The built-in texts give both entries the same (empty) time value.
    lines().setCell(1, cols().amount, "999");
    sheet().cmbTid.setListIndex(1);
    sheet().cmbTid_Click();
    EXPECT_FALSE(showedProgress());
    EXPECT_EQ(amount(1), "999");
}

TEST_F(CountMoment, ALineWhoseBookStockCannotBeAskedStopsTheRecomputeThereAndIsShown)
{
    // Line 2 holds no stock position id the stock library takes.
    openWithLines();
    addPosition(4, "1001", 2, 4, "5");
    // Writing 1.5 into column 1 of row 2 gives it a position the stock library refuses; the error
    // shows that value as an Amount.
    lines().setCell(2, 1, "1.5");
    ui.clearLog();
    typeDate("01.03.2024");

    // The recompute stops at the bad line: row 1 has its new figures, while rows 2 to 4, including
    // the row added as row 4, are left without an amount.
    EXPECT_EQ(amount(1), units(70)) << "the lines before it keep their new figures";
    EXPECT_EQ(differ(1), units(-10));
    EXPECT_EQ(amount(2), "");
    EXPECT_EQ(amount(3), "");
    EXPECT_EQ(amount(4), "");
    const QString error = "msgbox[Advarsel] p_RecalculateForMoment error : Ugyldig lagerposisjon: "
                          + Amount::fromRaw(15000).toString();
    EXPECT_TRUE(ui.log().contains(error)) << ui.log().toStdString();
    EXPECT_TRUE(ui.log().contains("hide frmBuzy"));
}

TEST_F(CountMoment, AFutureDateIsRefusedAndTheDateKept)
{
    openWithLines();
    typeDate("01.03.2024");
    const QString before = differ(1) + "|" + differ(2) + "|" + differ(3);
    ui.clearLog();
    // A date after today is refused with a message, and the earlier past date, its moment and the
    // historic state all stay.
    typeDate("01.06.2024");
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] Telledatoen 01.06.2024 er etter dagens dato.");
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 ");
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    EXPECT_TRUE(sheet().p_IsHistoricCount());
    EXPECT_EQ(differ(1) + "|" + differ(2) + "|" + differ(3), before) << "the lines keep the figures of 01.03.2024";
}

TEST_F(CountMoment, ATextThatIsNoDateIsRefusedAndTheDateKept)
{
    openWithLines();
    typeDate("01.03.2024");
    ui.clearLog();
    // A text that is not a date is refused the same way; the message gives an example of how to
    // write a date.
    typeDate("abc");
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 ");
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] «abc» er ikke en gyldig telledato. Skriv datoen for eksempel som 06.05.2024.");
}

TEST_F(CountMoment, TheCalendarSetsTheDateAndTheMoment)
{
    openWithLines(SheetLayouts::Host);
    // The calendar opens at the sheet's position plus the button's: 1500 + 2400 = 3900 and 3000 +
    // 120 = 3120.
    sheet().move(1500, 3000);
    sheet().cmdTellDate.setGeometry(QRect(2400, 120, 300, 285));
    hostObjects.answerCalendar(QDate(2024, 3, 1));
    sheet().cmdTellDate_Click();

    EXPECT_EQ(hostObjects.log(), "icon QEL\ncalendar 06.05.2024 at 3900,3120");
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 00:00:00");
    EXPECT_EQ(amount(1), units(70));
    EXPECT_EQ(differ(1), units(-10));

    // A date picked in the future is not refused as a typed one is: the date goes back to today,
    // the time choice is disabled and the difference is worked out from today's stock again.
    hostObjects.answerCalendar(QDate(2024, 7, 1));
    sheet().cmdTellDate_Click();
    EXPECT_EQ(sheet().txtDate.Text(), "06.05.2024");
    EXPECT_FALSE(sheet().cmbTid.Enabled());
    EXPECT_EQ(differ(1), units(60 - 72));
}

TEST_F(CountMoment, ACalendarClosedWithoutAChoiceKeepsTheDate)
{
    openWithLines(SheetLayouts::Host);
    hostObjects.answerCalendar(QDate(2024, 3, 1));
    sheet().cmdTellDate_Click();
    ASSERT_EQ(sheet().countMoment(), "01.03.2024 00:00:00");

    // An empty QDate stands for closing the calendar without a choice; the date, the moment and
    // the figures stay.
    hostObjects.answerCalendar(QDate());
    sheet().cmdTellDate_Click();
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 00:00:00");
    EXPECT_EQ(differ(1), units(-10));
}

TEST_F(CountMoment, HistoricCountsCannotShowReservedStock)
{
    open();
    sheet().chkShowReserved.setValue(true);
    EXPECT_FALSE(sheet().p_IsHistoricCount());
    EXPECT_TRUE(sheet().chkShowReserved.Enabled());
    EXPECT_TRUE(sheet().chkShowReserved.Value());

    // A past date turns reserved stock off and disables the box, since reserved stock is only
    // known for today.
    typeDate("02.05.2024");
    EXPECT_FALSE(sheet().chkShowReserved.Enabled());
    EXPECT_FALSE(sheet().chkShowReserved.Value());
}

TEST_F(CountMoment, NothingIsRecomputedWhileTheSheetIsBulkLoading)
{
    openWithLines();
    // While bulk loading, a typed date triggers no recompute and no progress form; the moment
    // stays today's date, without a time part.
    sheet().setBulkLoading(true);
    typeDate("01.03.2024");
    EXPECT_FALSE(showedProgress());
    EXPECT_EQ(amount(1), "");
    EXPECT_EQ(sheet().countMoment(), "06.05.2024");
}

TEST_F(CountMoment, WarningDaysAreAlwaysANumber)
{
    open();
    // A text that is no number waits for the field to be left, and is then
    // refused: the days before it stay.
    const struct {
        const char* typed;
        QString onChange;
        QString onLeave;
    } cases[] = {
        {"3", "3", "3"},
        {"abc", "abc", "3"},
        {"", "", "0"},
        {"007", "7", "7"},
    };
    // The cases run in order: "abc" is kept while typing and on leaving falls back to the 3 before
    // it, an empty field becomes 0, and "007" already reads 7 while typing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sheet().txtdager.setText(QString::fromLatin1(c.typed));
        sheet().txtdager_Change();
        EXPECT_EQ(sheet().txtdager.Text(), c.onChange);
        sheet().txtdager_LostFocus();
        EXPECT_EQ(sheet().txtdager.Text(), c.onLeave);
    }
}

} // namespace
