/*
 * Tests what the count sheet keeps across closing and reopening: the close question and its
 * outcomes, the double-count and base-unit settings, the stored copy of unsaved lines, the stored
 * count date, separate stored sheets for each company, the temporary file and the window size.
 * Settings are read and written through new SettingsStore objects on the same app, section and key
 * names the sheet uses. Most tests call open() more than once, so what a later sheet shows comes
 * from what the earlier one stored.
 */
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/StoredSheet.h"

#include "component/doublecount/DoubleCount.h"
#include "host/settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using component::MsgAnswer;

class SheetSettings : public fixtures::CountSheetTest {
protected:
    QString setting(const QString& app, const QString& section, const QString& key)
    {
        // (none) is the default, which tells a missing key apart from one stored as an empty
        // value.
        return host::settings::SettingsStore().read(app, section, key, "(none)");
    }
    void write(const QString& app, const QString& section, const QString& key, const QString& value)
    {
        host::settings::SettingsStore().write(app, section, key, value);
    }
    void line(int row, const QString& item, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, item}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.count, count}});
    }
};

TEST_F(SheetSettings, ClosingAnUnchangedSheetAsksNothing)
{
    open();
    ui.clearLog();
    // QueryClose on an unchanged sheet closes at once: the log holds only the close.
    sheet().QueryClose();
    EXPECT_EQ(ui.log(), "close frmCount");
    EXPECT_FALSE(sheet().Visible());
}

TEST_F(SheetSettings, CancelKeepsAChangedSheetOpenWithItsLines)
{
    open();
    line(1, "1001", "5");
    sheet().setDirty(true);
    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", MsgAnswer::Cancel);
    sheet().QueryClose();
    EXPECT_TRUE(sheet().Visible());
    EXPECT_EQ(sheet().lines().RowCount(), 1);
    EXPECT_EQ(setting("qTally", "General", "DoubleCountOption"), "(none)") << "nothing is stored while the window stays";
}

TEST_F(SheetSettings, YesSavesAndNoDropsTheLocationsMadeForTheSheet)
{
    // No runs first, so the Yes case starts from the book stock that the No case left unposted.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        open();
        const qint32 location = sheet().p_CreateLocation(answer == MsgAnswer::Yes ? "Ja-1" : "Nei-1", 1, true);
        line(1, "1001", "70");
        // Column 1 gets position id 1, whose inn minus out is 72 in the fixture data.
        lines().setCell(1, 1, "1");
        sheet().setDirty(true);
        ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", answer);
        sheet().QueryClose();
        EXPECT_FALSE(sheet().Visible());
        // Yes posts the count, so inn minus out becomes 70; No leaves the book stock at 72.
        EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(answer == MsgAnswer::Yes ? 70 : 72));
        // With either answer, the location created for the sheet no longer exists once the window
        // has closed.
        EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = %1").arg(location)).toInt(), 0);
    }
}

TEST_F(SheetSettings, TheStoredDoubleCountOptionIsInForceFromTheFirstActivationAndWrittenBack)
{
    write("qTally", "General", "DoubleCountOption", "merge");
    write("qTally", "General", "IsCountAmountInBaseAmount", "1");
    // Both stored settings are already in force on the sheet that open() just showed.
    open();
    EXPECT_EQ(sheet().doubleCount().SelectedOption(), "merge");
    EXPECT_TRUE(sheet().isCountInBaseAmount());

    // Clearing the stored option before the close shows that the close writes the sheet's current
    // option back.
    write("qTally", "General", "DoubleCountOption", "");
    sheet().QueryClose();
    EXPECT_EQ(setting("qTally", "General", "DoubleCountOption"), "merge");
    EXPECT_EQ(setting("qTally", "General", "IsCountAmountInBaseAmount"), "1");

    open();
    // Options changed through the sheet's own methods are what the next close writes.
    sheet().p_SetDoubleCountHandling("old");
    sheet().p_SetIsImportCountInBaseAmount(false);
    sheet().QueryClose();
    EXPECT_EQ(setting("qTally", "General", "DoubleCountOption"), "old");
    EXPECT_EQ(setting("qTally", "General", "IsCountAmountInBaseAmount"), "0");
}

TEST_F(SheetSettings, AStoredSheetComesBackOnlyIntoAnEmptySheetAtTheFirstActivation)
{
    open();
    line(1, "1001", "5");
    line(2, "1002", "6");
    // The two lines are kept as the sheet's stored copy without being saved.
    sheet().p_StoreSheet();

    // The new sheet starts empty, so it takes the stored lines and marks itself dirty.
    open();
    EXPECT_EQ(sheet().lines().RowCount(), 2);
    EXPECT_EQ(sheet().lcReg().Rows(), 3);
    EXPECT_EQ(lines().cell(2, cols().count), "6");
    EXPECT_TRUE(sheet().isDirty()) << "the restored lines are not saved yet";
    EXPECT_EQ(sheet().menuService()->PanelText(2), "2 Linje(r)");
    // The tip is shown exactly once, for 15000 ms.
    EXPECT_EQ(ui.log().count("ikke lagret ennå"), 1);
    EXPECT_TRUE(ui.log().contains("tip[frmCount 15000ms] 2 linjer fra forrige gang er ikke lagret ennå."))
        << ui.log().toStdString();

    // Shown again later: nothing is read again.
    sheet().lines().clear();
    // Showing the same window again does not read the stored copy a second time, so the cleared
    // lines stay cleared.
    ui.showModeless(sheet(), nullptr);
    EXPECT_EQ(sheet().lines().RowCount(), 0);
}

// The clock stands at 06.05.2024. A stored count date the sheet would not
// take when typed leaves a restored sheet at today.
TEST_F(SheetSettings, AStoredCountDateComesBackOnlyWhenItIsACountDate)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"01.03.2024", "01.03.2024"}, {"99.99.9999", "06.05.2024"}, {"abc", "06.05.2024"},
                 {"01.01.1850", "06.05.2024"}, {"07.05.2024", "06.05.2024"}};
    for (const auto& c : cases) {
        open();
        line(1, "1001", "5");
        sheet().p_StoreSheet();
        host::sheetstore::StoredSheet stored = fixtures::storedSheet(us());
        // The stored copy is edited directly to plant the date under test, with a time text of 1.
        stored.countDate = c.stored;
        stored.countTime = "1";
        fixtures::storeSheet(us(), stored);

        open();
        EXPECT_EQ(sheet().lines().RowCount(), 1) << c.stored;
        EXPECT_EQ(sheet().txtDate.Text(), c.shown) << c.stored;
        // The time choice is enabled only when a stored date other than today was taken; each
        // rejected value falls back to the clock's date.
        EXPECT_EQ(sheet().cmbTid.Enabled(), QString(c.shown) != "06.05.2024") << c.stored;
    }
}

TEST_F(SheetSettings, ASheetLeftByAnInterruptedSaveSaysSo)
{
    open();
    line(1, "1001", "5");
    // What a save writes on the line it is about to post.
    lines().setCell(1, sheet().p_SaveMarkColumn(), "~12;5");
    sheet().p_StoreSheet();

    // The save mark makes the restore tip speak of an interrupted save instead of lines from last
    // time.
    open();
    EXPECT_TRUE(ui.log().contains("tip[frmCount 15000ms] 1 linjer fra en avbrutt lagring er ikke lagret ennå."))
        << ui.log().toStdString();
}

TEST_F(SheetSettings, TwoCompaniesKeepSeparateStoredSheets)
{
    fixtures::Company other;
    // The other company is given number 8 while the fixture company is 7, as the section names
    // Session_c8 and Session_c7 below show.
    other.execute("update c..firma set nummer = 8");
    const auto otherUs = other.openSession("tester");
    fixtures::ScriptedHostObjects otherObjects;
    otherObjects.registerOn(*otherUs);

    open();
    line(1, "1001", "5");
    sheet().p_StoreSheet();

    // A second sheet is built by hand on the other company's session, then loaded and shown as the
    // first one is.
    component::frmCount second(ui);
    second.setUs(otherUs.get());
    second.Load();
    ui.showModeless(second, nullptr);
    // The first company's stored line does not reach the other company's sheet.
    EXPECT_EQ(second.lines().RowCount(), 0);
    second.lines().setCell(1, second.lines().col().ident, "2001");
    second.p_StoreSheet();
    EXPECT_EQ(second.storedSheetSection(), "Session_c8");

    open();
    // Reopening for the first company brings back only its own stored line.
    EXPECT_EQ(sheet().storedSheetSection(), "Session_c7");
    ASSERT_EQ(sheet().lines().RowCount(), 1);
    EXPECT_EQ(lines().cell(1, cols().ident), "1001");
}

TEST_F(SheetSettings, ClosingRemovesTheTemporaryFileAndForgetsTheCreatedLocations)
{
    open();
    QTemporaryDir dir;
    const QString temp = dir.filePath("terminal.txt");
    QFile file(temp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    sheet().setTempFile(temp);
    // A temporary file and created location 99 are registered, so the close has something to
    // clear.
    sheet().p_RememberCreatedLocation(99);
    sheet().QueryClose();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(sheet().tempFile(), "");
    EXPECT_EQ(sheet().createdLocations().RowCount(), 0);
}

TEST_F(SheetSettings, TheWindowSizeIsKeptBetweenSessionsUnlessClosedMinimised)
{
    open();
    sheet().resize(15000, 8000);
    sheet().QueryClose();
    EXPECT_EQ(setting("frmCount_StorageCount", "wsize", "width"), "15000");
    EXPECT_EQ(setting("frmCount_StorageCount", "wsize", "height"), "8000");

    open();
    sheet().resize(3000, 2000);
    // A close while minimised keeps the size stored earlier instead of writing 3000 by 2000.
    sheet().setWindowState(component::Form::WindowState::Minimized);
    sheet().QueryClose();
    EXPECT_EQ(setting("frmCount_StorageCount", "wsize", "width"), "15000");
    EXPECT_EQ(setting("frmCount_StorageCount", "wsize", "height"), "8000");

    // The next session opens at the stored size, in the middle of the 28800 x 16200 twips screen.
    open();
    // Centred on the screen: left is (28800 - 15000) / 2 = 6900 and top is (16200 - 8000) / 2 =
    // 4100.
    EXPECT_EQ(QList<int>({sheet().Left(), sheet().Top(), sheet().Width(), sheet().Height()}),
              QList<int>({6900, 4100, 15000, 8000}));
}

} // namespace
