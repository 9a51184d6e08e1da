/*
 * Tests the count sheet's p_HandTerminal import, which reads count files left in a terminal drop
 * folder through the ImportTest fixture. Tests follow the import from the session-date check,
 * through the handling of repeated counts (merge, keep the last, or cancel) and the choice of a
 * storage when the terminal sends none, to the logging of rejected rows and the archiving of
 * files. Tests share the fixture's locks, log files, sheet lines and SettingsStore, and they check
 * the drop folder's waiting and archived lists to see whether a run used its files. Others cover
 * the double-count window, cleanup after a failure, the session date command and the settings
 * command.
 */
#include "component/import/frmSelectStorage.h"
#include "component/import/ImportLog.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/ImportFixture.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/TerminalDropFolder.h"

#include <QFile>

using component::ImportOutcome;
using component::MsgAnswer;
using host::text::TextTable;

namespace {

// One import run takes the lock 10002 under this description and lets it go once.
const QStringList OneRun = {"take 10002 Innlesing av tellefil fra terminal", "let go 10002"};
// ScriptedUi answers a message box only when both its text and its title match.
const QString DuplicateQuestion = QString::fromUtf8(
    "Samme varenummer ble funnet flere steder i tellingen!\r\rVil du slå dem sammen (Ja), eller vil du kun bruke "
    "siste talte (Nei) ?");
const QString DuplicateTitle = QStringLiteral("Duplikater i telling!");
const QString NoData = QString::fromUtf8("Ingen data ble mottatt fra håndterminal.\r\rSjekk innstillinger og prøv igjen.");

// File times use the fixture's clock, so files can be made a given number of minutes old.
QDateTime minutesAgo(int minutes) { return fixtures::Company::now().addSecs(-60 * minutes); }

// The import's sheet with a drop folder the terminal library reads.
class HandTerminalImport : public fixtures::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Clearing the log drops messages from setup, so the tests compare only what the import
        // shows.
        ui.clearLog();
    }

    // A count file of the rows given ("1001;3;1;A-01"), under the field names.
    void counts(const QString& fields, const QStringList& rows, const QString& name = QStringLiteral("counts.csv"))
    {
        // The field names and the rows are joined with CRLF, with one more CRLF at the end, and
        // the file is dated five minutes back.
        drop.write(name, (QStringList{fields} + rows).join("\r\n").toUtf8() + "\r\n", minutesAgo(5));
    }
    static void setSessionDate(const QString& date)
    {
        // The import reads and rewrites this setting, so the tests set it beforehand and read it
        // back afterwards.
        host::settings::SettingsStore().write("qTally", "Session", "Date", date);
    }
    static QString sessionDate() { return host::settings::SettingsStore().read("qTally", "Session", "Date"); }

    fixtures::TerminalDropFolder drop;
};

TEST_F(HandTerminalImport, OnlyTheFieldNamesGivesTheNoDataMessageAndNothingElse)
{
    // With only field names there are no rows: no lock is taken, no log is written and the file
    // stays waiting.
    counts("ArticleID;Amount", {});
    const ImportOutcome outcome = sheet().p_HandTerminal();
    EXPECT_EQ(ui.log(), "msgbox[Feil] " + NoData);
    EXPECT_EQ(outcome.received, 0);
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(drop.waiting(), QStringList{"counts.csv"});
    EXPECT_TRUE(drop.archived().isEmpty());
}

TEST_F(HandTerminalImport, ASessionDateMoreThanSixtyDaysOldIsQuestioned)
{
    // Today is 06.05.2024.
    const struct {
        const char* stored;
        bool asks;
        MsgAnswer answer;
        const char* after;
    } cases[] = {
        {"07.03.2024", false, MsgAnswer::OK, "07.03.2024"},  // 60 days
        {"06.03.2024", true, MsgAnswer::Yes, "06.03.2024"},  // 61 days, kept
        {"06.03.2024", true, MsgAnswer::No, "06.05.2024"},   // 61 days, today instead
        {"", false, MsgAnswer::OK, "06.05.2024"},            // none yet
        {"6.3.24", true, MsgAnswer::Yes, "06.03.2024"},      // stored as a full date
    };
    // Sixty days old passes without a question; sixty-one asks, and Yes keeps the date while No
    // replaces it with today. A missing date becomes today without asking, and a short date is
    // asked about and stored in full.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setSessionDate(c.stored);
        ui.clearLog();
        // No file is dropped, so after any question each run still ends with the no-data message.
        QString expected = "msgbox[Feil] " + NoData;
        if (c.asks) {
            const QString question = QString::fromUtf8("Datoen for siste telling fra håndterminal er 06.03.2024. Vil du "
                                                       "fortsatt bruke den?");
            ui.answerMsgBox(question, "Dato for siste telling", c.answer);
            expected = "msgbox[Dato for siste telling] " + question + (c.answer == MsgAnswer::Yes ? " -> Yes" : " -> No")
                + "\n" + expected;
        }
        sheet().p_HandTerminal();
        EXPECT_EQ(ui.log(), expected);
        EXPECT_EQ(sessionDate(), c.after);
    }
}

TEST_F(HandTerminalImport, CountsRepeatedAtOnePlaceAreMergedOrReducedToTheLast)
{
    const struct {
        const char* what;
        QStringList rows;
        MsgAnswer answer;
        QString lines;
    } cases[] = {
        {"two, merged", {"1001;3;1;A-01", "1001;4;1;A-01"}, MsgAnswer::Yes, "1001 1/1 (Hovedlager/A-01) 7"},
        {"two, the last", {"1001;3;1;A-01", "1001;4;1;A-01"}, MsgAnswer::No, "1001 1/1 (Hovedlager/A-01) 4"},
        {"three, merged into the first",
         {"1001;3;1;A-01", "2001;1;1;B-01", "1001;4;1;A-01", "1001;5;1;A-01"},
         MsgAnswer::Yes,
         "1001 1/1 (Hovedlager/A-01) 12\n2001 1/3 (Hovedlager/B-01) 200"},
        {"three, the last",
         {"1001;3;1;A-01", "2001;1;1;B-01", "1001;4;1;A-01", "1001;5;1;A-01"},
         MsgAnswer::No,
         "2001 1/3 (Hovedlager/B-01) 200\n1001 1/1 (Hovedlager/A-01) 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines().clear();
        ui.clearLog();
        fixtures::TerminalDropFolder folder;
        // This file has no CRLF after its last row.
        folder.write("a.csv", ("ArticleID;Amount;StorageID;Location\r\n" + c.rows.join("\r\n")).toUtf8(), minutesAgo(5));
        ui.answerMsgBox(DuplicateQuestion, DuplicateTitle, c.answer);
        const ImportOutcome outcome = sheet().p_HandTerminal();
        EXPECT_EQ(sheetLines(), c.lines);
        EXPECT_EQ(outcome.rejected, 0);
        EXPECT_TRUE(folder.waiting().isEmpty());
        EXPECT_EQ(folder.archived().size(), 1);
    }
}

TEST_F(HandTerminalImport, CancelAtRepeatedCountsImportsNothingAndLeavesTheFiles)
{
    // Cancel leaves the sheet, the locks, the logs and the drop folder as they were.
    counts("ArticleID;Amount;StorageID;Location", {"1001;3;1;A-01", "1001;4;1;A-01"});
    ui.answerMsgBox(DuplicateQuestion, DuplicateTitle, MsgAnswer::Cancel);
    sheet().p_HandTerminal();
    EXPECT_EQ(ui.log(), "msgbox[" + DuplicateTitle + "] " + DuplicateQuestion + " -> Cancel");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_EQ(drop.waiting(), QStringList{"counts.csv"});
    EXPECT_TRUE(drop.archived().isEmpty());
}

TEST_F(HandTerminalImport, EachCountIsComparedWithTheNextOfItsItemOnly)
{
    // A, B, A: the first A meets B, B meets the second A.
    counts("ArticleID;Amount;StorageID;Location", {"1001;1;1;A-01", "1001;2;2;K-01", "1001;3;1;A-01"});
    sheet().p_HandTerminal(); // no question scripted: none may come
    // The sheet holds one count per position: the second A is added to the first.
    EXPECT_EQ(sheetLines(), "1001 1/1 (Hovedlager/A-01) 4\n1001 2/4 (Butikk/K-01) 2");
}

TEST_F(HandTerminalImport, AChosenStorageStandsForEveryRowsStorageAlsoInTheDuplicateCheck)
{
    // Fields in this table are separated by character 6 and rows by character 7.
    const QString text = QStringList{"ArticleID\x06" "Amount\x06StorageID\x06Location", "1001\x06" "3\x06" "1\x06" "A-01",
                                     "1001\x06" "4\x06" "2\x06" "A-01"}
                             .join(QChar(7));
    TextTable received(text);
    // With no chosen storage (0), rows in storages 1 and 2 are different places, so the callback
    // must not run.
    EXPECT_TRUE(sheet().p_CheckDuplicates(received, 0, [](component::SheetContext&) -> MsgAnswer {
        ADD_FAILURE() << "no duplicate in two storages";
        return MsgAnswer::Cancel;
    }));
    // With storage 3 chosen, both rows are the same place; Yes merges them into the first (3 + 4 =
    // 7), which keeps its own storage field.
    EXPECT_TRUE(sheet().p_CheckDuplicates(received, 3, [](component::SheetContext&) { return MsgAnswer::Yes; }));
    EXPECT_EQ(received.Text(), QStringList({"ArticleID\x06" "Amount\x06StorageID\x06Location", "1001\x06" "7\x06" "1\x06" "A-01"})
                                   .join(QChar(7)));
}

TEST_F(HandTerminalImport, ATerminalWithoutStorageOrLocationAsksForTheStorage)
{
    counts("ArticleID;Amount", {"1001;5"});
    ui.onModal("frmSelectStorage", [](component::Form& form) {
        auto& dialog = static_cast<component::frmSelectStorage&>(form);
        EXPECT_EQ(dialog.Caption(), "Velg lager");
        // The dialog lists three storages, and index 1 is Butikk; ticking the box stores
        // ShowStorageDialog as "0".
        EXPECT_EQ(dialog.cmbStorage.ListCount(), 3);
        dialog.cmbStorage.setListIndex(1); // Butikk
        dialog.chkDontShow.setValue(true);
        dialog.btnOK_Click();
    });
    sheet().p_HandTerminal();
    // The item's first location in the chosen storage.
    EXPECT_EQ(sheetLines(), "1001 2/4 (Butikk/K-01) 5");
    EXPECT_EQ(host::settings::SettingsStore().read("qTally", "HandTerminal", "ShowStorageDialog"), "0");
}

TEST_F(HandTerminalImport, TheUsersDefaultStorageIsTakenWhenTheDialogIsNotToBeShown)
{
    const qint32 userId = us().getprop("user_id", 0).toInt();
    // With 0, GetUserDefaultStorage returns the storage inserted for the session's user; an
    // unknown user id gives 0.
    company.execute(QStringLiteral("insert into c..StoreToUser (UserID, storeid) values (%1, 2)").arg(userId));
    EXPECT_EQ(sheet().GetUserDefaultStorage(0), 2);
    EXPECT_EQ(sheet().GetUserDefaultStorage(userId + 1), 0);
    host::settings::SettingsStore().write("qTally", "HandTerminal", "ShowStorageDialog", "0");
    counts("ArticleID;Amount", {"1001;5"});
    sheet().p_HandTerminal(); // no dialog scripted: none may come
    EXPECT_EQ(sheetLines(), "1001 2/4 (Butikk/K-01) 5");
}

TEST_F(HandTerminalImport, ALocationWithoutAStorageAsksNothing)
{
    // No storage dialog; the storage comes from the location, and a row
    // without a location is not given the item's first one.
    counts("ArticleID;Amount;Location", {"1001;5;K-01", "1001;2;"});
    sheet().p_HandTerminal();
    EXPECT_EQ(sheetLines(), "1001 2/4 (Butikk/K-01) 5\n1001 / (/) 2");
}

TEST_F(HandTerminalImport, TheLogNamesTheReceivedRows)
{
    // 9999 is not in the item register, so of the two rows received one is rejected.
    counts("ArticleID;Amount;StorageID", {"9999;1;1", "1001;2;1"});
    const ImportOutcome outcome = sheet().p_HandTerminal();
    EXPECT_EQ(outcome.received, 2);
    EXPECT_EQ(outcome.rejected, 1);
    ASSERT_EQ(logFiles().size(), 1);
    const QString log = fixtures::readText(logs.importLogPath(logFiles().front()));
    EXPECT_TRUE(log.startsWith("LAGERTELLING HANDTERMINAL-LOGG ")) << log.toStdString();
    EXPECT_TRUE(log.contains("\r\n\r\n\r\nLinje nr.2 i counts.csv: varenr: 9999, Varenavn: , Antall: 1\r\n\t\t"
                             "9999 ble ikke funnet i vareregisteret/ean.\r\n"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Linje nr.3"));
    EXPECT_TRUE(log.contains("Linjer som ble mottatt :\t2\r\nLinjer som ble godkjent:\t1\r\nLinjer som ble avvist   :\t1"))
        << log.toStdString();
    // The log is opened for the user and kept as the sheet's temp file.
    EXPECT_TRUE(ui.log().contains("shell open " + outcome.logPath)) << ui.log().toStdString();
    EXPECT_EQ(sheet().tempFile(), outcome.logPath);
    // Rows were rejected, but the sheet has the others: the file is archived.
    EXPECT_TRUE(drop.waiting().isEmpty());
}

TEST_F(HandTerminalImport, EachRowIsLoggedByItsFileAndItsLineThere)
{
    // Blank lines are no counts, but they are lines of the file; a repeat
    // merged into an earlier row is logged where that row stands.
    drop.write("a.csv", "ArticleID;Amount;StorageID\r\n1001;2;1\r\n\r\n9999;1;1\r\n", minutesAgo(6));
    drop.write("b.csv", "ArticleID;Amount;StorageID\r\n8888;1;1\r\n1001;-1;1\r\n", minutesAgo(5));
    const ImportOutcome outcome = sheet().p_HandTerminal();
    QStringList heads;
    for (const QString& entry : outcome.rejectedEntries)
        heads << entry.section(": varenr", 0, 0);
    EXPECT_EQ(heads, (QStringList{"Linje nr.4 i a.csv", "Linje nr.2 i b.csv", "Linje nr.3 i b.csv"}));
}

TEST_F(HandTerminalImport, FilesStayWhenEveryRowWasRejected)
{
    // With every row rejected, the file stays waiting, but a log is still written.
    counts("ArticleID;Amount;StorageID", {"9999;1;1"});
    sheet().p_HandTerminal();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(drop.waiting(), QStringList{"counts.csv"});
    // The next import removes the log the last one left.
    const QString last = sheet().tempFile();
    ASSERT_TRUE(QFile::exists(last));
    sheet().p_HandTerminal();
    EXPECT_FALSE(QFile::exists(last));
}

TEST_F(HandTerminalImport, TheDoubleCountWindowStartsAtTheSessionDate)
{
    // Position 1 was counted for 01.04.2024 08:00 (Total 48).
    sheet().p_SetDoubleCountHandling("merge");
    sheet().txtdager.setText("0"); // the sheet's own window does not apply
    for (const auto& [date, count] : {std::pair{"01.04.2024", "51"}, std::pair{"02.04.2024", "3"}}) {
        SCOPED_TRACE(date);
        lines().clear();
        setSessionDate(date);
        fixtures::TerminalDropFolder folder;
        folder.write("a.csv", "ArticleID;Amount;StorageID;Location\r\n1001;3;1;A-01\r\n", minutesAgo(5));
        sheet().p_HandTerminal();
        EXPECT_EQ(lines().cell(1, cols().count), count);
    }
}

TEST_F(HandTerminalImport, AFailureHalfWayLetsTheLockGoDropsTheLogAndLeavesTheFiles)
{
    // The first row is taken; the second needs a new stock position, whose library cannot be made.
    us().registerObject(QStringLiteral("qf_lager.qf_lagerh"), [] { return std::unique_ptr<host::HostObject>(); });
    counts("ArticleID;Amount;StorageID", {"1001;1;1", "1001;2;3"});
    const ImportOutcome outcome = sheet().p_HandTerminal();
    EXPECT_TRUE(outcome.failed);
    // The busy window is hidden before the error is shown.
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Henter data fra terminal/fil]\nhide frmBuzy\n"
                        "msgbox[p_HandTerminal] Kan ikke opprette objektet qf_lager.qf_lagerh")
        << ui.log().toStdString();
    // The lock is let go exactly once even though the run failed.
    EXPECT_EQ(locks, OneRun);
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_EQ(drop.waiting(), QStringList{"counts.csv"});
    EXPECT_TRUE(drop.archived().isEmpty());
    EXPECT_EQ(sheet().lastError(), "Kan ikke opprette objektet qf_lager.qf_lagerh");
    // The row taken before the failure stays on the sheet.
    EXPECT_EQ(sheetLines().section('\n', 0, 0), "1001 1/1 (Hovedlager/A-01) 1");
}

TEST_F(HandTerminalImport, TheSessionDateCommandStoresAFullDate)
{
    const QString prompt = QString::fromUtf8("Dato for siste telling fra håndterminal (dd.mm.åååå):");
    // A day and month with no year are stored as a full date in the fixture clock's year.
    ui.answerInput(prompt, "Dato for siste telling", "1.4");
    sheet().p_ExecuteCommand({QStringLiteral("handterminal_dato"), 0});
    EXPECT_EQ(sessionDate(), "01.04.2024");

    // Text that is not a date and a date after today are refused with a message and leave the
    // stored date unchanged; an empty answer changes nothing either.
    ui.answerInput(prompt, "Dato for siste telling", "abc");
    sheet().p_ExecuteCommand({QStringLiteral("handterminal_dato"), 0});
    EXPECT_EQ(sessionDate(), "01.04.2024");
    EXPECT_TRUE(ui.log().endsWith("msgbox[Dato for siste telling] abc er ikke en gyldig dato.")) << ui.log().toStdString();

    ui.answerInput(prompt, "Dato for siste telling", "07.05.2024");
    sheet().p_ExecuteCommand({QStringLiteral("handterminal_dato"), 0});
    EXPECT_EQ(sessionDate(), "01.04.2024");
    EXPECT_TRUE(ui.log().endsWith("msgbox[Dato for siste telling] 07.05.2024 er etter dagens dato."))
        << ui.log().toStdString();

    ui.answerInput(prompt, "Dato for siste telling", "");
    sheet().p_ExecuteCommand({QStringLiteral("handterminal_dato"), 0});
    EXPECT_EQ(sessionDate(), "01.04.2024");
}

TEST_F(HandTerminalImport, TheSettingsCommandShowsTheLibrarysError)
{
    // No settings dialog at this host.
    sheet().p_ExecuteCommand({QStringLiteral("handterminal_settings"), 0});
    // The failure to create the settings object is shown as a warning.
    EXPECT_EQ(ui.log(), "msgbox[Advarsel] Kan ikke opprette objektet qHandTerminallib.qHandTerminalSettings");
}

} // namespace
