/*
 * Tests the sheet's double-count check, which runs when a count is typed for a position that
 * already has an earlier count line in c..leveringslinje inside the look-back window. The fixture
 * loads the host's double-count layouts, writes earlier count lines marked with sign 'tester', and
 * opens a sheet with one line at a position. Each test picks a standing option (merge, old, new)
 * or leaves it empty so the dialog asks, types a count into the grid, and then checks the stored
 * count, the log and the logged errors. The cases cover the window, pickid, quoting, unit factors,
 * overflow, failed resolutions and a position that stands twice in the sheet.
 */
#include "tests/component/sheet/LineEntryFixture.h"

#include "component/common/SubMini.h"
#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "host/db/DemoDoubleCountLayouts.h"

namespace sheet_tests {
namespace {

using component::frmDoubleCount;
using fixtures::SheetLayouts;

// Host layout: the count is display column 7.
constexpr int CountCol = 7;

class DoubleCountCheck : public LineEntryTest {
protected:
    // The double-count layouts go into the user's database when each test is constructed, so they
    // are in place before any sheet opens.
    DoubleCountCheck() { host::db::insertDoubleCountLayouts(us().database()); }

    // A new sheet whose line 1 stands at a position: 1001 in Hovedlager,
    // A-01 (position 1) unless told otherwise.
    void openWithLine(const QString& item = "1001", const QString& position = "1", const QString& location = "1",
                      const QString& factor = "1", SheetLayouts layouts = SheetLayouts::Host)
    {
        // Column 1 takes the position id. An empty id, as in the test at 87, leaves the line to be
        // matched by item, storage and location alone.
        open(layouts);
        const auto& c = cols();
        putLine(1, {{1, position}, {c.ident, item}, {c.storage_id, "1"}, {c.storage, "Hovedlager"},
                    {c.location_id, location}, {c.location, location == "2" ? "A-02" : "A-01"},
                    {c.UnitConversionFactor, factor}});
    }

    // An earlier count line of a position, counted for the moment given.
    void countedBefore(const QString& item, int position, const QString& moment, const QString& total,
                       int pickid = -997)
    {
        // The item's quotes are doubled for the SQL literal. The position goes to varelagerid, and
        // both dates get the same moment. Antall is 0, so only Total carries the earlier count.
        // The sign 'tester' lets each case delete exactly these lines. Tests treat the default
        // pickid -997 and also -998 as count lines.
        company.execute(QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total,"
                                       " pickid, sign) values ('%1', %2, cast('%3' as datetime), cast('%3' as datetime),"
                                       " 0, %4, %5, 'tester')")
                            .arg(QString(item).replace("'", "''"))
                            .arg(position)
                            .arg(moment, total)
                            .arg(pickid));
    }

    // Reads the stored count of a row as text, in base units, so it compares against units() and
    // not against the grid's display.
    QString count(int row = 1) { return at(row, cols().count); }
};

TEST_F(DoubleCountCheck, AStandingOptionResolvesAnEarlierCountOfThePosition)
{
    // Position 1 is counted at 06.05.2024 09:00 for 5 (unless the case
    // says otherwise); today is 06.05.2024 and the user counts 3.
    struct Case {
        const char* name;
        const char* option;
        const char* earlier; // transdato of the earlier line
        int pickid;
        const char* days;
        qint64 count;
    };
    // Worked results with 5 counted earlier and 3 typed now: merge gives 5+3=8, old keeps 5 and
    // new keeps 3. An earlier line at 04.05 12:00 falls outside a 1-day window, so it gives 3, but
    // inside a 3-day window it merges to 8. A window of "0" switches the check off, and pickid 0
    // is not a count line, so both give 3.
    const Case cases[] = {
        {"merge", "merge", "06.05.2024 09:00:00", -997, "1", 8},
        {"old", "old", "06.05.2024 09:00:00", -997, "1", 5},
        {"new", "new", "06.05.2024 09:00:00", -997, "1", 3},
        {"later today", "merge", "06.05.2024 20:00:00", -997, "1", 8},
        {"a terminal count", "merge", "06.05.2024 09:00:00", -998, "1", 8},
        {"before the window", "merge", "04.05.2024 12:00:00", -997, "1", 3},
        {"inside a longer window", "merge", "04.05.2024 12:00:00", -997, "3", 8},
        {"check switched off", "merge", "06.05.2024 09:00:00", -997, "0", 3},
        {"no count line", "merge", "06.05.2024 09:00:00", 0, "1", 3},
    };
    for (const Case& c : cases) {
        // Each case starts from only its own earlier line, so a line left by a previous case
        // cannot be merged in.
        company.execute("delete from c..leveringslinje where sign = 'tester'");
        countedBefore("1001", 1, c.earlier, "5", c.pickid);
        openWithLine();
        // The option and the window are set after opening and before typing, because the check
        // reads them when the count is entered.
        sheet().p_SetDoubleCountHandling(c.option);
        sheet().txtdager.setText(c.days);
        grid().type(CountCol, 1, "3");
        EXPECT_EQ(count(), units(c.count)) << c.name;
        // No option moves the line: item, storage and location stay as they were put.
        EXPECT_EQ(position(1), "1001;;1;Hovedlager;1;A-01") << c.name;
        EXPECT_EQ(ui.log(), "") << c.name;
        EXPECT_EQ(errors(), "") << c.name;
    }
}

TEST_F(DoubleCountCheck, ALineWithoutAPositionIdIsCheckedByItsLocation)
{
    countedBefore("1001", 1, "06.05.2024 09:00:00", "5");
    openWithLine("1001", "");
    sheet().p_SetDoubleCountHandling("merge");
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), units(8));
}

// The earlier Total plus the typed 1000 exceeds what a count can hold. The count stays empty and
// the log gives the reason in Norwegian.
TEST_F(DoubleCountCheck, AMergedSumPastTheRangeIsRefusedWithItsReason)
{
    countedBefore("1001", 1, "06.05.2024 09:00:00", "922337203685000");
    openWithLine();
    sheet().p_SetDoubleCountHandling("merge");
    grid().type(CountCol, 1, "1000");
    EXPECT_EQ(count(), "");
    EXPECT_TRUE(ui.log().contains("«1000» er ikke et gyldig antall. Tallet blir for stort")) << ui.log().toStdString();
}

// The earlier Total of 24 is in base units. Typing 1 with factor 12 adds 12, so the merged count
// is 36 base units, and the grid shows it back in cartons as 36/12 = 3.
TEST_F(DoubleCountCheck, CountsInCartonsAreMergedInBaseUnits)
{
    // Two cartons of 12 counted before; one more carton now.
    countedBefore("1002", 3, "06.05.2024 09:00:00", "24");
    openWithLine("1002", "3", "2", "12");
    sheet().p_SetDoubleCountHandling("merge");
    grid().type(CountCol, 1, "1");
    EXPECT_EQ(count(), units(36));
    EXPECT_EQ(grid().text(CountCol, 1), "3");
}

// The item and its stock position 20 are written with the quote doubled. Merging must then find
// the earlier line without an SQL error.
TEST_F(DoubleCountCheck, AnItemNumberWithAQuote)
{
    company.execute("insert into c..varer (varenr, varenavn1, enhet) values ('AB''1', 'Prøve', 'STK')");
    company.execute("insert into c..varelager (id, vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                    " values (20, 'AB''1', 1, 1, 1, 0, 0, 0)");
    countedBefore("AB'1", 20, "06.05.2024 09:00:00", "5");
    openWithLine("AB'1", "20");
    sheet().p_SetDoubleCountHandling("merge");
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), units(8));
    EXPECT_EQ(errors(), "");
}

TEST_F(DoubleCountCheck, AHistoricCountLooksBackFromItsMoment)
{
    // Position 1 was counted for 01.04.2024 08:00 (Total 48). With the
    // host's layout the moment is the start of the day chosen; the built-in
    // one has no times of day, so the moment is the date and a blank.
    const struct {
        SheetLayouts layouts;
        const char* date;
        const char* moment;
        qint64 count;
    } cases[] = {
        {SheetLayouts::Host, "02.04.2024", "02.04.2024 00:00:00", 50},
        {SheetLayouts::Host, "01.04.2024", "01.04.2024 00:00:00", 2}, // the window ends at 01.04.2024 00:00
        {SheetLayouts::Host, "03.04.2024", "03.04.2024 00:00:00", 2},
        {SheetLayouts::BuiltIn, "02.04.2024", "02.04.2024 ", 50},
        {SheetLayouts::BuiltIn, "03.04.2024", "03.04.2024 ", 2},
    };
    for (const auto& c : cases) {
        openWithLine("1001", "1", "1", "1", c.layouts);
        sheet().p_SetDoubleCountHandling("merge");
        sheet().txtDate.setText(c.date);
        sheet().txtDate_LostFocus();
        ASSERT_EQ(sheet().countMoment(), c.moment);
        // In the built-in layout the count is display column 6, one to the left because it has no
        // unit column.
        grid().type(c.layouts == SheetLayouts::Host ? CountCol : 6, 1, "2");
        EXPECT_EQ(count(), units(c.count)) << c.moment;
    }
}

TEST_F(DoubleCountCheck, TodaysWindowRunsToTheEndOfTheDayWhateverTheTimeOfDay)
{
    countedBefore("1001", 1, "06.05.2024 09:00:00", "5");
    openWithLine();
    sheet().p_SetDoubleCountHandling("merge");
    // Back from a day in the past: the moment carries the time of day chosen there.
    sheet().txtDate.setText("02.05.2024");
    sheet().txtDate_LostFocus();
    sheet().txtDate.setText("06.05.2024");
    sheet().txtDate_LostFocus();
    ASSERT_EQ(sheet().countMoment(), "06.05.2024 00:00:00");
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), units(8));
}

// An empty option makes the dialog ask. Choosing old with "do for all" keeps 5 and makes old the
// standing option, which then shows on the command bar.
TEST_F(DoubleCountCheck, TheDialogDecidesAndMayDecideForAll)
{
    countedBefore("1001", 1, "06.05.2024 09:00:00", "5");
    openWithLine();
    sheet().p_SetDoubleCountHandling("");
    ui.onModal("frmDoubleCount", [](component::Form& form) {
        auto& dialog = static_cast<frmDoubleCount&>(form);
        dialog.optClick(frmDoubleCount::optOld);
        dialog.setChkDoForAll(true);
        dialog.btn_OK_Click();
    });
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), units(5));
    EXPECT_EQ(sheet().doubleCount().SelectedOption(), "old");
    EXPECT_TRUE(menu().IsChecked("double_use_old"));
    EXPECT_FALSE(menu().IsChecked("double_use_dlg"));

    // The next one is resolved without asking.
    grid().type(CountCol, 1, "7");
    // The second typed count of 7 is resolved as old without a second dialog, so the log holds a
    // single modal.
    EXPECT_EQ(count(), units(5));
    EXPECT_EQ(ui.log(), "modal frmDoubleCount");
}

TEST_F(DoubleCountCheck, AManualResolutionAtAnotherLocationMovesTheLineToThatPosition)
{
    // 1001 at A-01 (position 1, 72 in stock) was counted this morning; the
    // user says the 3 counted now stand at B-01, where 1001 has no position yet.
    countedBefore("1001", 1, "06.05.2024 09:00:00", "5");
    openWithLine();
    sheet().p_SetDoubleCountHandling("");
    // The location search is primed to return location 3, B-01, which the dialog's return grid
    // button then picks.
    search.pick("s_varelokasjon", "c..varelokasjon.lagerid=1", "3");
    ui.onModal("frmDoubleCount", [](component::Form& form) {
        auto& dialog = static_cast<frmDoubleCount&>(form);
        dialog.optClick(frmDoubleCount::optManuell);
        fixtures::HeadlessGrid::of(dialog.gridReturn()).clickButton(4, 1);
        dialog.btn_OK_Click();
    });
    grid().type(CountCol, 1, "3");
    const auto& c = cols();
    EXPECT_EQ(at(1, c.location_id), "3");
    EXPECT_EQ(at(1, c.location), "B-01");
    // The stock id is -1 until Save creates the position, and the difference equals the count
    // because B-01 had no stock.
    EXPECT_EQ(at(1, component::SheetLines::StockIdColumn), "-1") << "the position is made by the save";
    EXPECT_EQ(count(), units(3));
    EXPECT_EQ(at(1, c.differ), units(3));

    sheet().Save();
    EXPECT_EQ(component::ToAmount(company.scalar("select inn - ut from c..varelager where id = 1")), host::Amount::fromUnits(72))
        << "the position counted this morning is left alone";
    EXPECT_EQ(component::ToAmount(company.scalar(
                  "select inn - ut from c..varelager where vareident = '1001' and lager = 1 and lokasjonid = 3")),
              host::Amount::fromUnits(3));
}

TEST_F(DoubleCountCheck, AFailedResolutionStoresNothing)
{
    countedBefore("1001", 1, "06.05.2024 09:00:00", "5");
    openWithLine();
    // Without a connection the resolution fails. The count is left empty and the error names the
    // dialog activation.
    sheet().doubleCount().setUs(nullptr);
    sheet().p_SetDoubleCountHandling("merge");
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), "");
    EXPECT_EQ(errors(), "lcReg_CheckEdit: Feil under aktivering av dialog for dobbeltelling. No connection");

    // An option the resolution does not know, read back from old settings.
    loggedErrors.clear();
    sheet().doubleCount().setUs(&us());
    // The option comparison is case-sensitive, so "Manual" is unknown and the count is refused.
    sheet().p_SetDoubleCountHandling("Manual");
    grid().type(CountCol, 1, "3");
    EXPECT_EQ(count(), "");
    EXPECT_EQ(errors(), "lcReg_CheckEdit: Kan ikke hente tidligere valg fra dialogen for dobbeltelling. Valget Manual er"
                        " ikke implementert");
}

// The same position on a second line: the count goes to the first of them,
// the other line goes, and the user is told.
TEST_F(DoubleCountCheck, ThePositionTwiceInTheSheet)
{
    // Lines 1 and 2 stand at Hovedlager, A-01; line 3 at Butikk, K-01.
    const QString merged = "msgbox[Telt før] Varen på dette lageret og denne lokasjonen står allerede på linje 1 i "
                           "bildet.\r\nTellingene er lagt sammen på linje 1: 4.";
    const struct {
        SheetLayouts layouts;
        int row;
        QString shown;
        int countRow;
        int lines;
    } cases[] = {
        {SheetLayouts::Host, 2, merged, 1, 2},
        {SheetLayouts::Host, 1, merged, 1, 2},
        {SheetLayouts::Host, 3, "", 3, 3},
        {SheetLayouts::BuiltIn, 2, merged, 1, 2},
    };
    for (const auto& c : cases) {
        open(c.layouts);
        const auto& col = cols();
        for (int row : {1, 2})
            putLine(row, {{col.ident, "1001"}, {col.storage_id, "1"}, {col.location_id, "1"}});
        putLine(3, {{col.ident, "1001"}, {col.storage_id, "2"}, {col.location_id, "4"}});
        grid().type(c.layouts == SheetLayouts::Host ? CountCol : 6, c.row, "4");
        EXPECT_EQ(ui.log(), c.shown) << c.row;
        EXPECT_EQ(count(c.countRow), units(4)) << c.row;
        EXPECT_EQ(lines().RowCount(), c.lines) << c.row;
    }
}

TEST_F(DoubleCountCheck, TheStandingOptionShowsOnTheCommandBar)
{
    open(SheetLayouts::Host);
    // "", "manual" and any other option the bar does not name check the dialog entry. "Merge" with
    // a capital letter checks none. SelectedOption returns the option exactly as it was set.
    const QStringList keys{"double_use_dlg", "double_use_new", "double_use_old", "double_use_merge"};
    const struct {
        const char* option;
        const char* checked;
    } cases[] = {
        {"", "double_use_dlg"},  {"manual", "double_use_dlg"}, {"new", "double_use_new"},
        {"old", "double_use_old"}, {"merge", "double_use_merge"}, {"Merge", ""},
    };
    for (const auto& c : cases) {
        sheet().p_SetDoubleCountHandling(c.option);
        QStringList checked;
        for (const QString& key : keys) {
            if (menu().IsChecked(key))
                checked << key;
        }
        EXPECT_EQ(checked.join(","), c.checked) << c.option;
        EXPECT_EQ(sheet().doubleCount().SelectedOption(), c.option);
    }
    for (bool flag : {true, false}) {
        // The base-amount flag and its menu check follow each other both ways.
        sheet().p_SetIsImportCountInBaseAmount(flag);
        EXPECT_EQ(sheet().isCountInBaseAmount(), flag);
        EXPECT_EQ(menu().IsChecked("import_in_base_unit"), flag);
    }
}

} // namespace
} // namespace sheet_tests
