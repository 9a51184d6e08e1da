/*
 * Tests the terminal command, which reads hand-terminal count files from a drop folder. The
 * fixture picks three stock positions from a small demo company, and the tests write CSV files for
 * them with fixed modification times. Every run passes --double-count merge. The checks cover the
 * printed summary, the exit codes 0, 1, 2 and 130, which files stay in the drop folder and which
 * move to arkiv, and that lock 10002 is released after Ctrl-C.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// A stock position of the demo company as a terminal would count it.
struct Position {
    QString item;
    QString storage;
    QString location;
};

// The program on a small demo company, with settings, a temporary folder
// and a drop folder of the test's own.
class TerminalCommand : public ::testing::Test {
protected:
    // Takes the first three positions, in id order, whose item has a lagertype other than 3. The
    // first test asserts that three were found.
    TerminalCommand() : company(60, 300)
    {
        const auto rows = company.select(
            "select top 3 v.vareident, v.lager, l.navn from c..varelager v inner join c..varelokasjon l"
            " on v.lokasjonid = l.id inner join c..varer i on i.varenr = v.vareident where i.lagertype <> 3"
            " order by v.id");
        for (const auto& row : rows.rows)
            positions.push_back({row[0].toString(), row[1].toString(), row[2].toString()});
    }

    Outcome terminal(const QStringList& more = {})
    {
        // Extra options such as --duplicates are appended after the fixed folder and policy.
        return storagecount(QStringList{"terminal", "--folder", drop.path(), "--double-count", "merge"} + more);
    }
    // The modification time is set to a fixed moment in the past, so the file is not seen as still
    // being written; the minute gives each file a different time.
    void write(const QString& name, const QByteArray& content, int minute)
    {
        QFile file(QDir(drop.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        // The ASSERT above can only return from this helper, not end the test.
        file.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(9, minute)), QFileDevice::FileModificationTime);
    }
    QByteArray row(int i, const char* amount) const
    {
        const Position& p = positions[size_t(i)];
        // The column order is item, amount, storage, location with CRLF endings, matching the
        // headers the tests write.
        return (p.item + ';' + amount + ';' + p.storage + ';' + p.location + "\r\n").toUtf8();
    }
    QStringList waiting() const { return QDir(drop.path()).entryList(QDir::Files); }
    QStringList archived() const { return QDir(drop.path() + "/arkiv").entryList(QDir::Files); }

    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir temp;
    QTemporaryDir drop;
    std::vector<Position> positions;
    apptest::Program storagecount{company.path(), settings.path(), temp.path(), 120000};
};

TEST_F(TerminalCommand, TwoFilesOfTheDropFolderAreTakenAndArchived)
{
    ASSERT_EQ(positions.size(), 3u);
    // One header in English and one in Norwegian, and both must be accepted; 1 + 2 rows give the 3
    // received lines.
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3"), 1);
    write("2.csv", "Varenr;Antall;Lager;Lokasjon\r\n" + row(1, "4") + row(2, "1"), 2);
    const Outcome run = terminal();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("Linjer som ble mottatt :\t3\n"
                                 "Linjer som ble godkjent:\t3\n"
                                 "Linjer som ble avvist   :\t0\n"))
        << run.out.toStdString();
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_EQ(archived().size(), 2);
    EXPECT_TRUE(storagecount({"savesheet"}).out.startsWith("Lagret telleark: 3 linjer"));
}

TEST_F(TerminalCommand, RepeatedCountsNeedTheUsersChoice)
{
    // The same position is counted twice in one file. Without --duplicates merge the run exits 2
    // and leaves the file, and with it the two rows arrive as one line.
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3") + row(0, "4"), 1);
    Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--duplicates merge")) << run.err.toStdString();
    EXPECT_EQ(waiting(), QStringList{"1.csv"});

    run = terminal({"--duplicates", "merge"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Linjer som ble mottatt :\t1\n")) << run.out.toStdString();
    EXPECT_TRUE(waiting().isEmpty());
}

TEST_F(TerminalCommand, RejectedRowsArePrintedWithTheSummaryAndTheLog)
{
    // An unknown item without a location column is rejected with exit 1. The rejected row follows
    // the count-moment line, the log lies in the temp folder, and the file is kept.
    write("1.csv", "ArticleID;Amount;StorageID\r\nUKJENT-1;2;1\r\n", 1);
    const Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Telletidspunkt: ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.section('\n', 1).startsWith("Linje nr.2 i 1.csv: varenr: UKJENT-1, Varenavn: , Antall: 2\n\t\t"
                                   "UKJENT-1 ble ikke funnet i vareregisteret/ean.\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Logg: " + temp.path())) << run.out.toStdString();
    // Nothing was taken: the file stays for another try.
    EXPECT_EQ(waiting(), QStringList{"1.csv"});
}

// A file the cradle is still writing is left for the next run, and the run
// says so; the complete one beside it is taken.
TEST_F(TerminalCommand, AFileStillBeingWrittenStaysAndTheRunSaysSo)
{
    // 2.csv is written now and keeps its current modification time, so it is under 5 seconds old
    // and skipped, while the back-dated 1.csv is archived.
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3"), 1);
    QFile growing(QDir(drop.path()).filePath("2.csv"));
    ASSERT_TRUE(growing.open(QIODevice::WriteOnly));
    growing.write("ArticleID;Amount;StorageID;Location\r\n" + row(1, "4"));
    growing.close();
    const Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("[Håndterminal] Filen 2.csv ble endret for mindre enn 5 sekunder siden")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Linjer som ble mottatt :\t1\n")) << run.out.toStdString();
    EXPECT_EQ(waiting(), QStringList{"2.csv"});
    EXPECT_EQ(archived().size(), 1);
}

// Ctrl-C stops the run at its next row: the lock is let go of at once and
// said, and the file stays for the next run.
TEST_F(TerminalCommand, CtrlCLetsGoOfTheLockAndLeavesTheFile)
{
    // 20000 unknown items keep the run busy, and the loop waits until the lock row appears in
    // systemlaas or the process ends.
    QByteArray content = "ArticleID;Amount;StorageID\r\n";
    for (int i = 0; i < 20000; ++i)
        content += "UKJENT-" + QByteArray::number(i) + ";1;1\r\n";
    write("1.csv", content, 1);
    const auto process = storagecount.start({"terminal", "--folder", drop.path(), "--double-count", "merge"});
    const QString held = "select count(*) from c..systemlaas where laastype = 10002";
    while (company.scalar(held).toLongLong() == 0 && process->state() == QProcess::Running)
        QThread::msleep(5);
    // SIGINT is sent while the lock is held. The run must exit 130 with this exact message, remove
    // the lock row, and neither archive nor remove the file.
    ASSERT_EQ(::kill(pid_t(process->processId()), SIGINT), 0);
    ASSERT_TRUE(process->waitForFinished(60000));
    const QString err = QString::fromUtf8(process->readAllStandardError());
    EXPECT_EQ(process->exitCode(), 130) << err.toStdString();
    EXPECT_EQ(err, QString::fromUtf8("Feil: Avbrutt med Ctrl-C. Systemlås 10002 er frigitt.\n"));
    EXPECT_EQ(company.scalar(held).toLongLong(), 0);
    EXPECT_EQ(waiting(), QStringList{"1.csv"});
    EXPECT_TRUE(archived().isEmpty());
}

// The sheet's own "Feil oppstod …" is not prefixed with a second "Feil".
TEST_F(TerminalCommand, AHeldCountLockIsSaidOnceAndTheFileStays)
{
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3"), 1);
    // Waiting for the holder's first output makes sure the lock is taken before terminal runs; the
    // holder is killed afterwards so it does not outlive the test.
    const auto holder = storagecount.start({"lock", "hold", "10002", "--seconds", "60"});
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    const Outcome run = terminal();
    holder->kill();
    holder->waitForFinished();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(
        "Feil oppstod ved opprettelse av systemlås på varetelling: Systemlås 10002 holdes av ")))
        << run.err.toStdString();
    EXPECT_EQ(waiting(), QStringList{"1.csv"});
}

TEST_F(TerminalCommand, NoCountsOrAnAskingDoubleCountPolicyIsBadUsage)
{
    // An empty drop folder is bad usage with exit 2, as is leaving out --double-count or naming a
    // folder that does not exist.
    Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8("Feil: Ingen data ble mottatt fra håndterminal."))) << run.err.toStdString();

    run = storagecount({"terminal", "--folder", drop.path()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--double-count")) << run.err.toStdString();

    run = storagecount({"terminal", "--folder", drop.path() + "/ingen"});
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
