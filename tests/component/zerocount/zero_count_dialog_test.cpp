/*
 * Tests the zero-count selection dialog by playing its user. Each test registers a handler for the
 * modal dialog, then calls AskZeroCountChoice or the sheet's zero-count command, which opens it.
 * The handler reads the date panel and the storage and location lists, clicks marks, and closes
 * the dialog with OK, cancel or QueryClose. A cancel yields no choice and stores nothing, and the
 * fixture's company fixes today at 06.05.2024. The exclude-zero mark is written to the settings
 * after an accepted OK and is shown checked the next time the dialog opens.
 */
#include "tests/component/zerocount/ZeroCountFixture.h"

#include "component/common/SubMini.h"
#include "component/zerocount/frmNullTelling_2.h"
#include "component/zerocount/ZeroCount.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/HeadlessPanel.h"

#include <functional>

namespace {

using component::frmNullTelling_2;
using component::ZeroCountChoice;
using fixtures::HeadlessGrid;
using fixtures::HeadlessPanel;

// The whole log after a refused OK; the test clears the log first so that it can compare for
// equality.
const char* const NoStorage = "msgbox[Advarsel] Ingen lager er valgt. Du må minst velge ett lager";

// The dialog as the zero-count command opens it over the sheet; the test
// plays the user in it.
class ZeroCountDialog : public zerocounttest::ZeroCountTest {
protected:
    using User = std::function<void(frmNullTelling_2&, HeadlessPanel&)>;

    // What the user chose; `user` must close the dialog.
    std::optional<ZeroCountChoice> ask(const User& user)
    {
        // The handler is registered before the call below, because that call is what opens the
        // dialog and runs it.
        ui.onModal("frmNullTelling_2", [user](component::Form& form) {
            auto& dialog = static_cast<frmNullTelling_2&>(form);
            user(dialog, HeadlessPanel::of(dialog.Dx1()));
        });
        // Gives an empty optional when the dialog was cancelled; the cancel tests assert exactly
        // that.
        return component::AskZeroCountChoice(sheet());
    }

    static HeadlessGrid& storages(frmNullTelling_2& dialog) { return HeadlessGrid::of(dialog.lcStorage()); }
    static HeadlessGrid& locations(frmNullTelling_2& dialog) { return HeadlessGrid::of(dialog.lcLocation()); }
    // The list's row whose name (column 3) reads so.
    static int rowOf(HeadlessGrid& list, const QString& name)
    {
        // Scans from row 1. On no match it records a non-fatal failure and returns 0, so the rest
        // of the test still runs.
        for (int row = 1; row <= list.Rows(); ++row)
            if (list.text(3, row) == name)
                return row;
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }
    // Column 1 is the check column; the first test shows it styled as a check box.
    static void check(HeadlessGrid& list, const QString& name) { list.click(1, rowOf(list, name)); }

    static QString storedExcludeZero()
    {
        // "(none)" as the default tells a value that was never stored apart from a stored "0".
        return host::settings::SettingsStore().read("Nulltelling", "Generelt", "chkExcludeZero", "(none)");
    }
};

TEST_F(ZeroCountDialog, WithoutCountsInTheLastMonthThePeriodIsTodayAndEveryListStartsEmpty)
{
    const auto chosen = ask([](frmNullTelling_2& dialog, HeadlessPanel& panel) {
        EXPECT_EQ(dialog.Caption(), "Nulltelling - utvalg");
        // No count lines in the last month, so both dates fall back to today. The time of day is
        // disabled while the count date is today.
        EXPECT_EQ(panel.shown(), "fratelledato=06.05.2024\n"
                                 "Telledato=06.05.2024\n"
                                 "tidspunkt=2 [Slutt av dagen (23:59)] (disabled)");
        EXPECT_EQ(panel.itemsOf("tidspunkt"), "1:Start av dagen (00:00), 2:Slutt av dagen (23:59)");
        // Position 6 lies in a storage 0 that does not exist.
        EXPECT_EQ(storages(dialog).shown(), "0 | 0 | Udefinert\n"
                                            "0 | 1 | Hovedlager\n"
                                            "0 | 2 | Butikk\n"
                                            "0 | 3 | Ytterlager");
        EXPECT_EQ(storages(dialog).look(1, 1).style, component::StyleCheck);
        EXPECT_EQ(storages(dialog).look(2, 1).style, component::StylePlain);
        EXPECT_EQ(storages(dialog).look(2, 1).backColor, component::rgb(239, 239, 239));
        EXPECT_EQ(storages(dialog).look(2, 2).backColor, component::DefaultColor);
        EXPECT_EQ(storages(dialog).Title(), "Velg,ID,Lager");
        // An empty list still shows one blank row across its three columns.
        EXPECT_EQ(locations(dialog).shown(), " |  | ");
        EXPECT_EQ(locations(dialog).Title(), "Velg,ID,Lokasjon");
        EXPECT_FALSE(dialog.chkExcludeZero());
        dialog.btnCancel_Click();
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(storedExcludeZero(), "(none)");
}

TEST_F(ZeroCountDialog, ThePeriodRunsFromTheFirstToTheLastCountOfTheLastMonth)
{
    // Both moments lie within a month of 06.05.2024, so they become the from-date and the count
    // date.
    countLine(2, "20.04.2024 09:00:00");
    countLine(3, "03.05.2024 16:00:00");
    ask([](frmNullTelling_2& dialog, HeadlessPanel& panel) {
        EXPECT_EQ(panel.shown(), "fratelledato=20.04.2024\n"
                                 "Telledato=03.05.2024\n"
                                 "tidspunkt=2 [Slutt av dagen (23:59)]");
        // Closing through QueryClose rather than a button; the chosen value is not checked here.
        dialog.QueryClose();
    });
}

TEST_F(ZeroCountDialog, CheckedStoragesListTheirLocationsAndKeepTheMarksOfThoseStillListed)
{
    ask([](frmNullTelling_2& dialog, HeadlessPanel&) {
        HeadlessGrid& lager = storages(dialog);
        HeadlessGrid& lokasjoner = locations(dialog);
        check(lager, "Hovedlager");
        // A mark set by a click reads "-1"; one set by toggleCheck reads "1" (see the Butikk row
        // below).
        EXPECT_EQ(lager.rowText(2), "-1 | 1 | Hovedlager");
        // Positions 5 and 6 have no location.
        EXPECT_EQ(lokasjoner.shown(), "0 | 1 | A-01\n"
                                      "0 | 2 | A-02\n"
                                      "0 | 3 | B-01\n"
                                      "0 | 0 | Udefinert");
        check(lokasjoner, "A-02");
        check(lokasjoner, "Udefinert");
        lager.toggleCheck(1, rowOf(lager, "Butikk"));
        EXPECT_EQ(lager.rowText(3), "1 | 2 | Butikk");
        // Checking Butikk appends its K-01 and keeps the marks on A-02 and Udefinert, which are
        // still listed.
        EXPECT_EQ(lokasjoner.shown(), "0 | 1 | A-01\n"
                                      "-1 | 2 | A-02\n"
                                      "0 | 3 | B-01\n"
                                      "-1 | 0 | Udefinert\n"
                                      "0 | 4 | K-01");

        // A double click on the name turns the mark over as well.
        lager.dblClick(3, rowOf(lager, "Hovedlager"));
        // Hovedlager's own locations leave the list; Udefinert stays, still marked, because Butikk
        // also lists it.
        EXPECT_EQ(lokasjoner.shown(), "-1 | 0 | Udefinert\n"
                                      "0 | 4 | K-01");
        lager.toggleCheck(1, rowOf(lager, "Butikk"));
        EXPECT_EQ(lokasjoner.shown(), " |  | ");
        // The one empty row of an empty list takes no mark.
        lokasjoner.click(1, 1);
        // The blank row is only shown; the dialog's location table holds no row.
        EXPECT_EQ(dialog.locations().RowCount(), 0);
        dialog.btnCancel_Click();
    });
}

TEST_F(ZeroCountDialog, SelectAllChecksEveryRowAndNewLocationsButNotTheUndefinedOne)
{
    ask([](frmNullTelling_2& dialog, HeadlessPanel&) {
        // Locations are selected first while the list is empty; the storage check then adds them
        // already marked.
        dialog.chkAllLocations_Click(true);
        dialog.chkAllStorages_Click(true);
        EXPECT_EQ(storages(dialog).shown(), "1 | 0 | Udefinert\n"
                                            "1 | 1 | Hovedlager\n"
                                            "1 | 2 | Butikk\n"
                                            "1 | 3 | Ytterlager");
        EXPECT_EQ(locations(dialog).shown(), "1 | 1 | A-01\n"
                                             "1 | 2 | A-02\n"
                                             "1 | 3 | B-01\n"
                                             "1 | 4 | K-01\n"
                                             "0 | 0 | Udefinert");
        dialog.chkAllLocations_Click(false);
        EXPECT_EQ(locations(dialog).text(1, 4), "0");
        dialog.chkAllStorages_Click(false);
        EXPECT_EQ(storages(dialog).text(1, 2), "0");
        EXPECT_EQ(locations(dialog).shown(), " |  | ");
        dialog.btnCancel_Click();
    });
}

TEST_F(ZeroCountDialog, APastCountDateAllowsTheTimeOfDayAndPullsTheFromDateBack)
{
    // Calendar answers are used in order, one per click on a date field: 01.05 and 03.05, then
    // 02.04 and 06.05.
    hostObjects.answerCalendar(QDate(2024, 5, 1));
    hostObjects.answerCalendar(QDate(2024, 5, 3));
    hostObjects.answerCalendar(QDate(2024, 4, 2));
    hostObjects.answerCalendar(QDate(2024, 5, 6));
    ask([](frmNullTelling_2& dialog, HeadlessPanel& panel) {
        // A host list may hold "-1" for the start of the day.
        dialog.Dx1().setValue(dialog.Dx1().FieldIndex("tidspunkt"), "-1");
        panel.click("Telledato");
        // The from-date, still today, would lie after the new count date 01.05, so it is pulled
        // back to 01.05.
        EXPECT_EQ(panel.shown(), "fratelledato=01.05.2024\n"
                                 "Telledato=01.05.2024\n"
                                 "tidspunkt=1 [Start av dagen (00:00)]");
        EXPECT_EQ(dialog.Fradato(), "01.05.2024");
        panel.click("fratelledato"); // 03.05: after the count date
        EXPECT_EQ(panel.fieldText("fratelledato"), "fratelledato=01.05.2024");
        panel.click("fratelledato");
        EXPECT_EQ(panel.fieldText("fratelledato"), "fratelledato=02.04.2024");
        panel.click("Telledato"); // back to today
        // Going back to today disables the time again but keeps the chosen time and from-date.
        EXPECT_EQ(panel.fieldText("tidspunkt"), "tidspunkt=1 [Start av dagen (00:00)] (disabled)");
        EXPECT_EQ(panel.fieldText("fratelledato"), "fratelledato=02.04.2024");
        dialog.btnCancel_Click();
    });
}

TEST_F(ZeroCountDialog, OkWithoutAStorageIsRefusedAndTheDialogStaysOpen)
{
    const auto chosen = ask([this](frmNullTelling_2& dialog, HeadlessPanel&) {
        dialog.chkExcludeZero_Click(true);
        ui.clearLog();
        dialog.btnOK_Click();
        EXPECT_EQ(ui.log(), NoStorage);
        EXPECT_FALSE(dialog.IsClosed());
        // m_Cancel stays set because the refused OK does not accept the dialog; the exclude-zero
        // mark survives the refusal.
        EXPECT_TRUE(dialog.m_Cancel);
        EXPECT_TRUE(dialog.chkExcludeZero());
        dialog.btnCancel_Click();
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(storedExcludeZero(), "(none)");
}

TEST_F(ZeroCountDialog, OkHandsOverTheChoiceAndRemembersExcludeZero)
{
    hostObjects.answerCalendar(QDate(2024, 5, 1));
    const auto chosen = ask([](frmNullTelling_2& dialog, HeadlessPanel& panel) {
        panel.click("Telledato");
        panel.choose("tidspunkt", "Start av dagen (00:00)");
        check(storages(dialog), "Udefinert");
        check(storages(dialog), "Hovedlager");
        check(locations(dialog), "B-01");
        check(locations(dialog), "A-01");
        dialog.chkExcludeZero_Click(true);
        dialog.btnOK_Click();
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->fromDate, "01.05.2024");
    EXPECT_EQ(chosen->countDate, "01.05.2024");
    // Choosing start of day gives endOfDay false.
    EXPECT_FALSE(chosen->endOfDay);
    // Storages and locations come back in list order, not click order: B-01 was clicked before
    // A-01.
    EXPECT_EQ(chosen->storages, QList<qint32>({0, 1}));
    EXPECT_EQ(chosen->locations, QList<qint32>({1, 3})); // in list order
    EXPECT_TRUE(chosen->excludeZero);
    EXPECT_EQ(storedExcludeZero(), "1");

    ask([](frmNullTelling_2& dialog, HeadlessPanel&) {
        EXPECT_TRUE(dialog.chkExcludeZero());
        dialog.btnCancel_Click();
    });
}

TEST_F(ZeroCountDialog, TheCommandFillsTheSheetWithWhatTheDialogChose)
{
    hostObjects.answerCalendar(QDate(2024, 5, 1));
    ui.onModal("frmNullTelling_2", [](component::Form& form) {
        auto& dialog = static_cast<frmNullTelling_2&>(form);
        HeadlessPanel::of(dialog.Dx1()).click("Telledato");
        check(storages(dialog), "Hovedlager");
        check(locations(dialog), "A-01");
        dialog.btnOK_Click();
    });
    sheet().p_nulltelling();

    // Positions 1 and 7 lie at A-01; 1's book stock up to the end of 01.05 is 48.
    ASSERT_EQ(lines().RowCount(), 2);
    // Sorted by stock id, because the row order the command produces is not asserted.
    lines().sortBy(component::SheetLines::StockIdColumn, 1);
    EXPECT_EQ(lines().cell(1, component::SheetLines::StockIdColumn), "1");
    EXPECT_EQ(lines().cell(2, component::SheetLines::StockIdColumn), "7");
    EXPECT_EQ(lines().cell(1, cols().count), "0");
    // Difference = count 0 − book stock 48 = −48.
    EXPECT_EQ(component::ToAmount(lines().cell(1, cols().differ)), host::Amount::fromUnits(-48));
    EXPECT_EQ(sheet().txtDate.Text(), "01.05.2024");
    // The dialog's default time, end of day, gives 23:59:59 on the count date.
    EXPECT_EQ(sheet().countMoment(), "01.05.2024 23:59:59");
    EXPECT_TRUE(sheet().isDirty());
}

} // namespace
