/*
 * Tests importing a count file into the sheet, both directly through FileReader and
 * p_ImportCountFile and through the "read" command, which asks for the file and its settings
 * first. Cases check the sheet lines with their differ, the rejected entries with the file's row
 * numbers and the log file. For the log they check where it is written, its permissions, its
 * summary, which old logs are removed and whether it is opened. Lock calls are recorded in locks.
 * A double count is settled either by the standing option, holding the lock, or by a dialog,
 * answered through ui.onModal, during which the lock is let go.
 */
#include "component/common/SubMini.h"
#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "component/import/ImportLog.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/CountFiles.h"
#include "tests/fixtures/ImportFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using component::ImportOutcome;

namespace {

// Lock 10002 taken once and let go once: the record of an import that never stops for a dialog.
const QStringList OneRun = {"take 10002 Innlesing av tellefil", "let go 10002"};

class CountFileImport : public fixtures::ImportTest {
protected:
    // The file read from startRow, item in column 1, location 2, count 3, storage 4.
    ImportOutcome import(const QString& name, int startRow = 1)
    {
        component::FileReader reader;
        reader.setUs(&us());
        EXPECT_TRUE(reader.ReadFile(fixtures::importFile(name))) << reader.GetError().toStdString();
        reader.SetReadValues(startRow, 3, 1, 4, 2, -1, -1);
        return sheet().p_ImportCountFile(reader);
    }

    // item storage_id/location_id (storage/location) count differ, one line each.
    QString sheetLines() { return ImportTest::sheetLines({cols().differ}); }
};

TEST_F(CountFileImport, AFileWithoutDataRowsTakesNoLockAndWritesNoLog)
{
    // With data from row 2, a file holding only a header row has nothing to import.
    const ImportOutcome outcome = import("header_only.csv", 2);
    EXPECT_EQ(outcome.received, 0);
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    // No "shell" entry in the log: no log was opened for the user.
    EXPECT_FALSE(ui.log().contains("shell"));
}

TEST_F(CountFileImport, EachRowIsCheckedLoggedAndTakenOrRejected)
{
    // Each file's expected lines and its rejected entries, in file order.
    const struct {
        const char* file;
        QString lines;
        QStringList rejected;
    } cases[] = {
        {"storage_by_name.csv",
         // An unknown storage name is refused, whatever the location says.
         "1001 1/1 (Hovedlager/A-01) 5 -67",
         {"Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 3\r\n\t\t"
          "Lager Ukjent lager ble ikke funnet i registeret (ukjent lager)."}},
        {"unknown_location.csv",
         "",
         {"Linje nr.1: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 5\r\n\t\t"
          "Lokasjon Z-99 ble ikke funnet i registeret.",
          // The storage is unknown too: the row is refused for that.
          "Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 2\r\n\t\t"
          "Lager Hoved'lager ble ikke funnet i registeret (ukjent lager)."}},
        {"ean.csv",
         // The code as read in the log, the item number behind it on the line.
         "1002 1/2 (Hovedlager/A-02) 24 30",
         {"Linje nr.2: varenr: 7038010000012, Varenavn: Melk lett 1 l, Antall: 1\r\n\t\t"
          "Lokasjon Z-99 ble ikke funnet i registeret."}},
        {"unknown_items.csv",
         "",
         {"Linje nr.1: varenr: 4711, Varenavn: , Antall: 1\r\n\t\t4711 ble ikke funnet i vareregisteret/ean.",
          "Linje nr.2: varenr: 9001, Varenavn: Frakt, Antall: 1\r\n\t\tVaren er ikke oppført som lagervare"}},
        {"unknown_storage_id.csv",
         // Storage 99 does not exist: its rows are refused as of an unknown storage.
         "1001 1/1 (Hovedlager/A-01) 5 -67",
         {"Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 4\r\n\t\t"
          "Lager 99 ble ikke funnet i registeret (ukjent lager).",
          "Linje nr.3: varenr: 2001, Varenavn: Treskrue 4x40, Antall: 1\r\n\t\t"
          "Lager 99 ble ikke funnet i registeret (ukjent lager)."}},
    };
    // Every case starts from an empty sheet with no remembered log, so lines and log paths do not
    // carry over.
    for (const auto& k : cases) {
        sheet().p_Clean();
        sheet().setTempFile(QString());
        const ImportOutcome outcome = import(k.file);
        EXPECT_EQ(sheetLines(), k.lines) << k.file;
        EXPECT_EQ(outcome.rejectedEntries, k.rejected) << k.file;
        EXPECT_EQ(outcome.rejected, k.rejected.size()) << k.file;
        EXPECT_FALSE(outcome.failed) << k.file;
        // A log with rejected rows is opened for the user and remembered.
        if (!k.rejected.isEmpty()) {
            // The log's path is remembered on the sheet as its temp file.
            EXPECT_EQ(sheet().tempFile(), outcome.logPath) << k.file;
            EXPECT_TRUE(ui.log().endsWith("shell open " + outcome.logPath)) << k.file;
        }
        // The import marks the sheet changed; the flag is cleared before the next case cleans the
        // sheet.
        sheet().setDirty(false);
    }
}

TEST_F(CountFileImport, ARowWhosePositionCannotBeMadeIsRejectedAndItsLineRemoved)
{
    // Ytterlager (3) holds no position of 1001 or 1002, and none can be made.
    company.failInserts("varelager", "ingen nye lagerposisjoner");
    const ImportOutcome outcome = import("position_not_made.csv");
    // Only row 1, at Hovedlager, is taken.
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 5 -67");
    // Row 2 for 1001 and row 3 for 1002, both at Ytterlager, are refused, and no line of theirs is
    // left in the sheet.
    EXPECT_EQ(outcome.rejectedEntries,
              (QStringList{"Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 4\r\n\t\t"
                           "Det eksisterer allerede en telling for varenr  1001, Lager: Ytterlager, Lokasjon:       på rad 1",
                           "Linje nr.3: varenr: 1002, Varenavn: Melk lett 1 l, Antall: 1\r\n\t\t"
                           "Kunne ikke opprette varelager-posisjon for Vare: 1002, Lager: Ytterlager, Lokasjon: "}));
}

TEST_F(CountFileImport, TheLogFileHoldsTheRejectedRowsAndTheSummary)
{
    const ImportOutcome outcome = import("unknown_storage_id.csv");
    ASSERT_EQ(logFiles().size(), 1);
    EXPECT_EQ(QFileInfo(outcome.logPath).fileName(), logFiles().first());
    EXPECT_TRUE(outcome.logPath.endsWith(".txt"));
    // The log file has no read or write bits for group or others.
    EXPECT_EQ(QFile(outcome.logPath).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const QString text = fixtures::readText(outcome.logPath);
    EXPECT_TRUE(text.startsWith("LAGERTELLING LOGG ")) << text.toStdString();
    // After the header come a blank line and one entry per rejected row, then another blank line
    // and the counts: 3 received, 1 accepted, 2 rejected.
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(
        "\r\n\r\n"
        "Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 4\r\n\t\t"
        "Lager 99 ble ikke funnet i registeret (ukjent lager).\r\n"
        "Linje nr.3: varenr: 2001, Varenavn: Treskrue 4x40, Antall: 1\r\n\t\t"
        "Lager 99 ble ikke funnet i registeret (ukjent lager).\r\n"
        "\r\n"
        "Linjer som ble mottatt :\t3\r\n"
        "Linjer som ble godkjent:\t1\r\n"
        "Linjer som ble avvist   :\t2\r\n")))
        << text.toStdString();
    EXPECT_EQ(locks, OneRun);
}

// Logs of rejected rows are kept with the program's logs, not in the
// temporary folder, and do not pile up: the newest ten, none older than 30 days.
TEST_F(CountFileImport, LogsAreKeptInTheLogFolderAndOldOnesRemoved)
{
    ASSERT_TRUE(QDir().mkpath(logs.importLogPath()));
    const QDateTime now = QDateTime::currentDateTime();
    // Twelve earlier logs: Qel_03 is 40 days old and each other one i+1 hours old, so Qel_11, at
    // 12 hours, is the oldest of the recent ones.
    for (int i = 0; i < 12; ++i) {
        QFile earlier(logs.importLogPath(QStringLiteral("Qel_%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("LAGERTELLING LOGG\r\n");
        earlier.flush();
        earlier.setFileTime(i == 3 ? now.addDays(-40) : now.addSecs(-3600 * (i + 1)), QFileDevice::FileModificationTime);
    }
    const ImportOutcome outcome = import("unknown_storage_id.csv");
    EXPECT_EQ(QFileInfo(outcome.logPath).absolutePath(), QDir(logs.importLogPath()).absolutePath());
    // None of the logs lands in the temporary folder.
    EXPECT_TRUE(QDir(temp.path()).entryList({"Qel_*"}, QDir::Files).isEmpty());
    QStringList kept = logFiles();
    kept.removeOne(QFileInfo(outcome.logPath).fileName());
    // Qel_03 goes for its age and Qel_11 as the oldest past ten; the ten others stay beside the
    // new log.
    EXPECT_EQ(kept, (QStringList{"Qel_00.txt", "Qel_01.txt", "Qel_02.txt", "Qel_04.txt", "Qel_05.txt", "Qel_06.txt",
                                 "Qel_07.txt", "Qel_08.txt", "Qel_09.txt", "Qel_10.txt"}));
}

TEST_F(CountFileImport, EveryRowTakenOpensNoLogAndLeavesNoFile)
{
    const ImportOutcome outcome = import("all_accepted.csv");
    // The row without a location takes the item's first location in its storage.
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 5 -67\n"
                            "2001 1/3 (Hovedlager/B-01) 400 0\n" // 2 packets of 200
                            "1001 2/4 (Butikk/K-01) 7 0");
    EXPECT_EQ(outcome.received, 3);
    EXPECT_EQ(outcome.rejected, 0);
    EXPECT_TRUE(outcome.logPath.isEmpty());
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_FALSE(ui.log().contains("shell"));
    EXPECT_TRUE(sheet().tempFile().isEmpty());
    // Taking rows marks the sheet changed.
    EXPECT_TRUE(sheet().isDirty());
    EXPECT_EQ(locks, OneRun);
}

TEST_F(CountFileImport, TheQuantityIsConvertedToBaseUnitsOnceUnlessTheFileHoldsBaseUnits)
{
    import("units.csv"); // 2 cartons of 12
    // Two cartons of 12 become 24.
    EXPECT_EQ(sheetLines(), "1002 1/2 (Hovedlager/A-02) 24 30");
    // With base amounts on, the same file's 2 is taken as 2 pieces.
    sheet().p_SetIsImportCountInBaseAmount(true);
    import("units.csv"); // 2 pieces, added to the position's line
    // 24 + 2 = 26, and differ rises by the same 2, from 30 to 32.
    EXPECT_EQ(sheetLines(), "1002 1/2 (Hovedlager/A-02) 26 32");
}

TEST_F(CountFileImport, ADoubleCountIsResolvedByTheStandingOptionWithoutLettingTheLockGo)
{
    // Position 1 was counted at 48 on 1 April.
    sheet().txtdager.setText("40");
    sheet().p_SetDoubleCountHandling("merge");
    import("counted_before.csv");
    // Merging adds the earlier 48 to the file's 3: 51, and 51 − 72 = −21.
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 51 -21");
    // The standing option settles it with no pause in the lock.
    EXPECT_EQ(locks, OneRun);
}

TEST_F(CountFileImport, TheDoubleCountDialogIsShownWithoutTheLockAndItsAnswerTaken)
{
    sheet().txtdager.setText("40");
    sheet().p_SetDoubleCountHandling("");
    host::db::insertDoubleCountLayouts(us().database());
    // The handler records "dialog" in locks, so the lock order shows the dialog between two runs.
    ui.onModal("frmDoubleCount", [this](component::Form& form) {
        locks << "dialog";
        auto& dialog = static_cast<component::frmDoubleCount&>(form);
        // optOld keeps the earlier count of 48: 48 − 72 = −24.
        dialog.optClick(component::frmDoubleCount::optOld);
        dialog.btn_OK_Click();
    });
    import("counted_before.csv");
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 48 -24");
    EXPECT_EQ(locks, QStringList({"take 10002 Innlesing av tellefil", "let go 10002", "dialog",
                                  "take 10002 Innlesing av tellefil", "let go 10002"}));
}

TEST_F(CountFileImport, AWarningPeriodOfZeroMakesNoDoubleCountCheck)
{
    // With 0 days there is no double-count check, so the file's 3 stands: 3 − 72 = −69.
    sheet().txtdager.setText("0");
    sheet().p_SetDoubleCountHandling(""); // a check would ask
    import("counted_before.csv");
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 3 -69");
    EXPECT_FALSE(ui.log().contains("frmDoubleCount"));
}

TEST_F(CountFileImport, AFailureHalfWayLetsTheLockGoDeletesTheLogAndKeepsTheEarlierLines)
{
    sheet().txtdager.setText("40");
    sheet().p_SetDoubleCountHandling("Manual"); // not asking, and refused when used
    // Row 2 meets an earlier count and the Manual option is refused there; row 1's 2001 line
    // stays.
    const ImportOutcome outcome = import("fails_on_row_2.csv");
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(sheetLines(), "2001 1/3 (Hovedlager/B-01) 400 0");
    EXPECT_TRUE(ui.log().contains("msgbox[Readfile] Kan ikke hente tidligere valg fra dialogen for dobbeltelling. "
                                  "Valget Manual er ikke implementert"))
        << ui.log().toStdString();
    // The busy form is hidden as the last step.
    EXPECT_TRUE(ui.log().endsWith("hide frmBuzy")) << ui.log().toStdString();
    EXPECT_EQ(locks, OneRun);
    // A failed run leaves no log and no remembered log path.
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_TRUE(sheet().tempFile().isEmpty());
    // Kept as the terminal import keeps its failure.
    EXPECT_EQ(sheet().lastError(), "Kan ikke hente tidligere valg fra dialogen for dobbeltelling. "
                                   "Valget Manual er ikke implementert");
}

TEST_F(CountFileImport, RowsPastTheSheetsLimitAreRejected)
{
    // The sheet is filled to one line short of its limit, each line holding only an item.
    const int full = component::SheetLines::MaxLines - 1;
    for (int row = 1; row <= full; ++row)
        lines().setCell(row, cols().ident, "1001");
    // One of the file's three rows takes the last free line. The other two are refused, and the
    // second entry says the sheet is full.
    const ImportOutcome outcome = import("all_accepted.csv");
    EXPECT_EQ(lines().RowCount(), component::SheetLines::MaxLines);
    EXPECT_EQ(outcome.rejected, 2);
    EXPECT_TRUE(outcome.rejectedEntries.value(1).endsWith(
        QString::fromUtf8("\r\n\t\tTellearket er fullt (32000 linjer); linjen ble ikke lest inn.")))
        << outcome.rejectedEntries.value(1).toStdString();
}

TEST_F(CountFileImport, TheReadCommandAsksForTheFileAndTheSettingsThenImports)
{
    const QString path = fixtures::importFile("with_header.csv");
    // The file dialog is answered with the path. The frmRead handler checks that the start row
    // shows 2 for this file with its header, then presses OK.
    ui.answerFileOpen("", path);
    ui.onModal("frmRead", [](component::Form& form) {
        auto& dialog = static_cast<component::frmRead&>(form);
        EXPECT_TRUE(fixtures::HeadlessGrid::of(dialog.list()).type(component::frmRead::colValue, component::frmRead::rowStart, "2"));
        dialog.cmdOK_Click();
    });
    host::ui::CommandControl read;
    read.key = "read";
    sheet().p_ExecuteCommand(read);

    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 5 -67");
    EXPECT_TRUE(sheet().isDirty());
    // The file's folder is remembered in the settings.
    EXPECT_EQ(host::settings::SettingsStore().read("qTally", "ImportFile", "FilePath"), QFileInfo(path).absolutePath());
    // What was taken is told, and stays in the status bar.
    EXPECT_EQ(menu().PanelText(1), "1 av 2 linjer lest inn, 1 avvist");
    ASSERT_EQ(logFiles().size(), 1);
    EXPECT_EQ(sheet().tempFile(), logs.importLogPath(logFiles().first()));
    // The log is opened first, then the summary message follows.
    EXPECT_TRUE(ui.log().endsWith("shell open " + sheet().tempFile() + "\nmsgbox[Lagertelling] 1 av 2 linjer lest inn, 1 avvist."))
        << ui.log().toStdString();
    // The log names the row as the file numbers it, below its row of names.
    EXPECT_TRUE(fixtures::readText(sheet().tempFile()).contains("\r\nLinje nr.3: varenr: 4711, Varenavn: , Antall: 1\r\n"))
        << fixtures::readText(sheet().tempFile()).toStdString();
}

TEST_F(CountFileImport, WithoutAProgramForTextTheLogIsShownInTheProgram)
{
    ui.answerFileOpen("", fixtures::importFile("with_header.csv"));
    ui.onModal("frmRead", [](component::Form& form) {
        auto& dialog = static_cast<component::frmRead&>(form);
        EXPECT_TRUE(fixtures::HeadlessGrid::of(dialog.list()).type(component::frmRead::colValue, component::frmRead::rowStart, "2"));
        dialog.cmdOK_Click();
    });
    // Opening the log finds no program for text, so the program shows the log itself.
    ui.shellAnswer(component::ShellNoAssociation);
    host::ui::CommandControl read;
    read.key = "read";
    sheet().p_ExecuteCommand(read);
    EXPECT_TRUE(ui.log().endsWith("shell open " + sheet().tempFile() + "\ntext[Importlogg] " + sheet().tempFile()
                                  + "\nmsgbox[Lagertelling] 1 av 2 linjer lest inn, 1 avvist."))
        << ui.log().toStdString();
}

TEST_F(CountFileImport, AFileThatCannotBeReadIsRefusedWithItsReason)
{
    const QString path = temp.filePath("tom.csv");
    // An empty file is created; the read stops with a warning before frmRead is shown.
    QFile(path).open(QIODevice::WriteOnly);
    ui.answerFileOpen("", path);
    host::ui::CommandControl read;
    read.key = "read";
    sheet().p_ExecuteCommand(read);
    EXPECT_TRUE(ui.log().contains("msgbox[Advarsel] Filen kunne ikke leses.")) << ui.log().toStdString();
    EXPECT_FALSE(ui.log().contains("modal frmRead"));
    EXPECT_TRUE(lines().isEmpty());
}

} // namespace
