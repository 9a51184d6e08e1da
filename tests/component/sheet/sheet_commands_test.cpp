/*
 * Tests how the count sheet dispatches commands through CB_Execute, with the host layout opened in
 * SetUp. A command arrives as a CommandControl that holds either a key text or the command
 * layout's row number; the helpers put lines in, read the item column back and read the stored
 * copy of the sheet. The cases cover unknown keys, save and clean with their questions, line
 * editing, printing, help, option toggles, exit, and an error that escapes a command. Each checks
 * the effect on the lines, the dirty flag, the company data or the UI log. Questions are answered
 * in advance through ui.answerMsgBox or answerInput, using the exact text and title the sheet must
 * show.
 */
#include "tests/fixtures/StoredSheet.h"
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/RecordingReport.h"

#include "component/common/Help.h"
#include "component/doublecount/DoubleCount.h"
#include "component/output/CountList.h"
#include "host/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using component::MsgAnswer;
using host::ui::CommandControl;

class SheetCommands : public fixtures::CountSheetTest {
protected:
    void SetUp() override { open(fixtures::SheetLayouts::Host); }

    // The second field of CommandControl is 0 here, so dispatch goes by the key text alone.
    void command(const QString& key) { sheet().CB_Execute(CommandControl{key, 0}); }
    // The command layout's row of a command: its control id.
    int rowOf(const QString& key)
    {
        // Finds the column headed identifikator in the command layout, then the row whose cell in
        // that column equals key; a result that is not above zero means the key was not found,
        // which the first test guards against.
        const int col = sheet().commandLayout().FindColumn("identifikator", 1, 1);
        return sheet().commandLayout().FindRow(key, 2, col);
    }
    void line(int row, const QString& item, const QString& count)
    {
        const auto& c = cols();
        // Every line is placed at storage 1, location 1; count is the text put into the count
        // column, and it may be empty.
        putLine(row, {{c.ident, item}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.count, count}});
    }
    QString items()
    {
        QStringList list;
        // Walks the lines table from row 1 to its row count; an empty item cell still adds an
        // entry, so a blank line shows as an empty place between commas.
        for (int row = 1; row <= sheet().lines().RowCount(); ++row)
            list << lines().cell(row, cols().ident);
        return list.join(',');
    }
    QString stored()
    {
        return fixtures::storedSheetText(us());
    }
};

TEST_F(SheetCommands, AControlWithoutKeyTextIsDispatchedByTheIdentifierOfItsLayoutRow)
{
    const int insertRow = rowOf("insert");
    ASSERT_GT(insertRow, 0);
    // The grid keeps one more row than there are lines (one line gives two rows in the next test),
    // and a dispatch by the insert row must add exactly one.
    const int rows = sheet().lcReg().Rows();
    sheet().CB_Execute(CommandControl{QString(), insertRow});
    EXPECT_EQ(sheet().lcReg().Rows(), rows + 1);
}

TEST_F(SheetCommands, UnknownKeysDoNothing)
{
    line(1, "1001", "5");
    sheet().setDirty(true);
    ui.clearLog();
    // None of these keys changes the lines, the grid rows or the dirty flag, and none shows a
    // message; SAVE differs from the save command only by its case.
    for (const char* key : {"sort", "no_such_command", "SAVE"}) {
        command(key);
        EXPECT_EQ(items(), "1001") << key;
        EXPECT_EQ(sheet().lcReg().Rows(), 2) << key;
        EXPECT_TRUE(sheet().isDirty()) << key;
    }
    EXPECT_EQ(ui.log(), "");
}

TEST_F(SheetCommands, AFailureThatEscapesACommandIsShownAndTheWindowStays)
{
    // The session date cannot be stored: the settings folder is a file.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("file");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("STORAGECOUNT_CONFIG_DIR", notAFolder.toUtf8());
    // The date question is answered, so the command goes on to store the date and fails there.
    ui.answerInput("Dato for siste telling fra håndterminal (dd.mm.åååå):", "Dato for siste telling", "01.04.2024");
    command("handterminal_dato");
    // The message prefix shows that the error was caught by the command dispatch, and the sheet
    // stays open afterwards.
    EXPECT_TRUE(ui.log().contains("msgbox[Advarsel] p_ExecuteCommand error : ")) << ui.log().toStdString();
    EXPECT_FALSE(sheet().IsClosed());
}

TEST_F(SheetCommands, SaveOfAnUnchangedSheetOnlySaysSo)
{
    command("save");
    // Only the last log line is checked, because opening the sheet may already have logged other
    // lines.
    EXPECT_EQ(ui.log().section('\n', -1), "msgbox[Lagertelling] Ingen endringer å lagre");
}

TEST_F(SheetCommands, SaveOfAChangedSheetSavesAndClearsTheFillInOption)
{
    line(1, "1001", "70");
    sheet().p_FillStockFigures(1, true);
    sheet().setDirty(true);
    sheet().setFillInCount(true);
    // A sheet with differences is reviewed before it is posted.
    ui.answerMsgBox("Linjer: 1\nPosisjoner med differanse: 1\nSum positive differanser: 0 (grunnenhet)\n"
                    "Sum negative differanser: -2 (grunnenhet)\nToleranse: av\n\nOK: lagre alt.\n"
                    "Avbryt: tilbake til arket.",
                    "Gjennomgang før lagring", MsgAnswer::OK);
    // The position's book stock is 72, so counting 70 gives the -2 shown in the review text; OK
    // lets the save go ahead.
    command("save");
    // After posting, inn minus out of position 1 equals the count of 70.
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(70));
    // A successful save empties the lines and turns the fill-in option off.
    EXPECT_EQ(sheet().lines().RowCount(), 0);
    EXPECT_FALSE(sheet().fillInCount());
}

TEST_F(SheetCommands, CleanAsksAboutUnsavedChanges)
{
    const struct {
        MsgAnswer answer;
        QString linesAfter;
        bool locationKept;
    } cases[] = {
        {MsgAnswer::Cancel, "1001", true},  // the lines stay, and so does their stored copy
        {MsgAnswer::No, "", false},         // the changes and the locations made for them go
    };
    // Each case reopens the sheet, so it starts without lines or created locations.
    for (const auto& k : cases) {
        open(fixtures::SheetLayouts::Host);
        // The answer's number is part of the name, so the two cases create locations with
        // different names in storage 1.
        const qint32 location = sheet().p_CreateLocation(QStringLiteral("Ny-%1").arg(int(k.answer)), 1, true);
        line(1, "1001", "5");
        sheet().setDirty(true);
        sheet().setFillInCount(true);
        // The sheet is stored first, so the test can check whether clean keeps or clears the
        // stored copy.
        sheet().p_StoreSheet();
        ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", k.answer);

        command("clean");

        EXPECT_EQ(items(), k.linesAfter);
        EXPECT_EQ(stored().contains("1001"), !k.linesAfter.isEmpty());
        // The fill-in option is cleared by either answer.
        EXPECT_FALSE(sheet().fillInCount());
        EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = %1").arg(location)).toInt(),
                  k.locationKept ? 1 : 0);
    }
}

TEST_F(SheetCommands, CleanWhoseSaveFailsKeepsTheLines)
{
    line(1, "1001", "5");
    lines().setCell(1, 1, "999"); // a position that is gone: the stock library refuses it
    sheet().setDirty(true);
    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", MsgAnswer::Yes);

    command("clean");

    // Yes makes clean save first; the save error is shown, and clean then keeps the lines and the
    // dirty flag.
    EXPECT_TRUE(ui.log().contains("msgbox[Advarsel] Save error : Lagerposisjon 999 finnes ikke")) << ui.log().toStdString();
    EXPECT_EQ(items(), "1001");
    EXPECT_TRUE(sheet().isDirty());
}

TEST_F(SheetCommands, LineCommandsAddInsertAndRemoveLinesWithoutMakingTheSheetDirty)
{
    line(1, "1001", "1");
    line(2, "1002", "2");
    line(3, "2001", "3");
    ASSERT_EQ(sheet().lcReg().Rows(), 4);

    // setRow chooses the current grid row that the line commands act on.
    sheet().lcReg().setRow(2);
    command("rediger_insert");
    // The insert puts a blank line at row 2, ahead of 1002.
    EXPECT_EQ(items(), "1001,,1002,2001");
    EXPECT_EQ(sheet().lcReg().Rows(), 5);
    // Menu panel 2 shows the line count, here four lines including the blank one.
    EXPECT_EQ(menu().PanelText(2), "4 Linje(r)");

    sheet().lcReg().setRow(3);
    // Row 3 now holds 1002, which has a count, so removing it asks first.
    ui.answerMsgBox("Linjen har en telling. Vil du fjerne den?", "Lagertelling", MsgAnswer::Yes);
    command("rediger_remove");
    EXPECT_EQ(items(), "1001,,2001");

    sheet().lcReg().setRow(1);
    ui.answerMsgBox("Linjen har en telling. Vil du fjerne den?", "Lagertelling", MsgAnswer::Yes);
    command("remove");
    EXPECT_EQ(items(), ",2001");
    EXPECT_EQ(sheet().lcReg().Rows(), 3);
    EXPECT_EQ(menu().PanelText(2), "2 Linje(r)");

    // This insert adds a grid row but leaves the item list as it was, and none of the line
    // commands has set the dirty flag.
    command("insert");
    EXPECT_EQ(sheet().lcReg().Rows(), 4);
    EXPECT_EQ(items(), ",2001");
    EXPECT_FALSE(sheet().isDirty());
}

TEST_F(SheetCommands, ACountedLineIsRemovedOnlyWhenTheUserSaysSo)
{
    line(1, "1001", "5");
    line(2, "1002", "");
    sheet().lcReg().setRow(1);
    ui.answerMsgBox("Linjen har en telling. Vil du fjerne den?", "Lagertelling", MsgAnswer::No);
    command("remove");
    EXPECT_EQ(items(), "1001,1002");

    sheet().lcReg().setRow(2);
    command("remove"); // no count, no question
    EXPECT_EQ(items(), "1001");
}

TEST_F(SheetCommands, RemoveOnASingleRowDoesNothing)
{
    // A freshly opened sheet has only its one spare row, which neither remove command deletes.
    ASSERT_EQ(sheet().lcReg().Rows(), 1);
    command("remove");
    command("rediger_remove");
    EXPECT_EQ(sheet().lcReg().Rows(), 1);
}

TEST_F(SheetCommands, PrintRunsTheCountListReportAndPrintgridPrintsTheGrid)
{
    QStringList reports;
    // Each report request is recorded as one line of text in reports, so the test can check what
    // was asked for.
    fixtures::RecordingReport::registerOn(us(), reports);
    // What to list is asked first (the sheet's lines or a selection): here storage 1.
    sheet().p_Print([](component::SheetContext&) {
        component::CountListChoice choice;
        choice.sheetLines = false;
        choice.selection.Storage = 1;
        return std::optional<component::CountListChoice>(choice);
    });
    // The recorded request names the count list report with preview and printer set and the three
    // lines chosen for storage 1.
    EXPECT_EQ(reports, QStringList({"report rapport\\Telleliste.rpx preview=1 printer=1 batch=0 format= lines=3"}));

    line(1, "1001", "5");
    // printgrid prints the grid itself, whose printout starts with the title and a blank line.
    command("printgrid");
    EXPECT_TRUE(grid().printed().startsWith("Telleliste\n\n")) << grid().printed().toStdString();
}

TEST_F(SheetCommands, PrintWithoutAReportEngineDoesNothing)
{
    ui.clearLog();
    // No report engine is registered in this test, so print does nothing and shows nothing.
    command("print");
    EXPECT_EQ(ui.log(), "");
}

TEST_F(SheetCommands, HelpOpensTheTopicOfTheCommandsRow)
{
    QTemporaryDir help;
    // Empty pages are enough, because only the path that is opened is checked.
    for (const char* page : {"index.html", "telling.html"}) {
        QFile file(QDir(help.path()).filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    component::registerHelpLibrary(us(), ui, help.path());
    ui.clearLog();
    // Dispatched by the layout row of help, the command opens the telling page rather than the
    // index.
    sheet().CB_Execute(CommandControl{QString(), rowOf("help")});
    EXPECT_EQ(ui.log(), "shell open " + QDir(help.path()).filePath("telling.html"));
}

TEST_F(SheetCommands, ACommandGivenWhileTheDateIsTypedTakesTheDateFirst)
{
    // The date is typed but not confirmed; the command takes it first, which sets the count moment
    // and enables the time choice.
    sheet().txtDate.setText("01.03.2024");
    command("sort");
    EXPECT_TRUE(sheet().countMoment().startsWith("01.03.2024")) << sheet().countMoment().toStdString();
    EXPECT_TRUE(sheet().cmbTid.Enabled());
}

TEST_F(SheetCommands, DoubleCountAndBaseUnitCommandsSetTheirOptions)
{
    // Each double-count key selects its option, and the dialog key selects the empty option.
    for (const auto& [key, option] : {std::pair{"double_use_merge", "merge"}, {"double_use_new", "new"},
                                      {"double_use_old", "old"}, {"double_use_dlg", ""}}) {
        command(key);
        EXPECT_EQ(sheet().doubleCount().SelectedOption(), option) << key;
    }
    const bool before = sheet().isCountInBaseAmount();
    // The base-unit command toggles the setting, so the result is compared with the value it had
    // before.
    command("import_in_base_unit");
    EXPECT_EQ(sheet().isCountInBaseAmount(), !before);
}

TEST_F(SheetCommands, ExitClosesTheSheet)
{
    command("exit");
    EXPECT_FALSE(sheet().Visible());
}

} // namespace
