/*
 * Runs the storagecount program as a child process on a fixture company and checks what savesheet
 * prints, its exit codes and what it posts. Each test first leaves a stored sheet with zerocount
 * or import, then runs savesheet. It compares the printed text, the innMinusUt balances and the
 * number of posted leveringslinje rows with what that sheet should give. Some tests run processes
 * side by side: a lock holder, two saves from separate settings folders, or a save that gets
 * SIGINT once posting has begun. The settings folders are temporary directories owned by each
 * test, so stored sheets stay within one test.
 */
#include "tests/app/Program.h"
#include "host/core/Amount.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"
#include "tests/fixtures/StoredSheet.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// Zero counts of every position of storage 1, stored without saving; how many.
int storeZeroCount(const apptest::Program& storagecount)
{
    // The range runs from 01.01.2000 up to the day the test runs, written in the dd.MM.yyyy form
    // the command parses.
    const Outcome run = storagecount({"zerocount", "--from", "01.01.2000", "--to",
                                      QDate::currentDate().toString("dd.MM.yyyy"), "--storages", "1"});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; a failure is still recorded.
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The count is read from the printed summary, and 0 is returned when it is missing, so the
    // callers' ASSERT_GT checks fail instead of going on.
    const QRegularExpressionMatch fetched = QRegularExpression("Nulltelling: (\\d+) linjer").match(run.out);
    return fetched.hasMatch() ? fetched.captured(1).toInt() : 0;
}

// Tests take this count before and after a command, and the difference is the number of rows that
// command posted.
qint64 countLines(fixtures::Company& company)
{
    return company.scalar("select count(*) from c..leveringslinje where pickid in (-997,-998)").toLongLong();
}

// savesheet on the small company, with a settings folder of the test's own.
class SaveSheetCommand : public ::testing::Test {
protected:
    fixtures::Company company;
    QTemporaryDir settings;
    // Declared after company and settings because members are initialised in declaration order and
    // this one reads both paths.
    apptest::Program storagecount{company.path(), settings.path()};
};

// failUpdates makes every update of varelager fail with the given text. The save must exit 1 with
// one Norwegian error line that carries the database's message, not the raw driver text.
TEST_F(SaveSheetCommand, AFailedSaveIsToldInNorwegian)
{
    ASSERT_GT(storeZeroCount(storagecount), 0);
    company.failUpdates("varelager", "Lagerposisjonen er sperret for telling");
    const Outcome run = storagecount({"savesheet"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Feil: Lagringen feilet: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Lagerposisjonen er sperret for telling")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(" error : ")) << run.err.toStdString();
}

// With tolerance 100, the 400 at B-01 lies past it and --hold-over keeps that line back, while the
// -6 at A-02 is within it and is posted.
TEST_F(SaveSheetCommand, TheReviewIsPrintedAndHoldOverKeepsTheLinesPastTheToleranceStored)
{
    ASSERT_GT(storeZeroCount(storagecount), 0);
    const qint64 before = countLines(company);
    const Outcome run = storagecount({"savesheet", "--tolerance", "100", "--hold-over"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Storage 1 zero-counted: B-01 holds 400 (held back), A-02 -6.
    EXPECT_TRUE(run.out.contains("Sum positive differanser: 6 (grunnenhet)\n"
                                 "Sum negative differanser: -400 (grunnenhet)\n"
                                 "Toleranse: 100\nLinjer over toleransen: 1\n"
                                 "  linje "))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Holdt tilbake for ny telling: 1 linjer")) << run.out.toStdString();
    // Position 4 still holds 400 because its line was not posted, and position 3 is brought to
    // zero by the posted zero count.
    EXPECT_EQ(company.innMinusUt(4), host::Amount::fromUnits(400));
    EXPECT_EQ(company.innMinusUt(3), host::Amount());
    EXPECT_GT(countLines(company), before);

    // The held-back line remains in the user's stored sheet as its only line, so a later savesheet
    // can post it after a recount.
    const host::sheetstore::StoredSheet stored = fixtures::storedSheet(company.us(), settings.path());
    ASSERT_EQ(stored.lines.size(), 1);
    EXPECT_TRUE(stored.lines.first().contains("2001")) << stored.lines.first().toStdString();
}

TEST_F(SaveSheetCommand, HoldOverWithoutAToleranceOrABadToleranceIsRefused)
{
    // Both --hold-over without a tolerance and a non-numeric tolerance are usage errors, with exit
    // code 2 and an error that names an option.
    for (const QStringList& args : {QStringList{"savesheet", "--hold-over"}, QStringList{"savesheet", "--tolerance", "mye"}}) {
        const Outcome run = storagecount(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("Feil: --")) << run.err.toStdString();
    }
}

// Two users at two desks save sheets of the same positions at once, while a
// third run holds the stock-count lock: each waits its turn, both finish,
// and every line of both is posted once.
TEST_F(SaveSheetCommand, TwoSavesOfTheSamePositionsAtOnceTakeTurnsAndPostEveryLineOnce)
{
    QTemporaryDir otherDesk;
    // A second Program with its own settings folder stands for the second desk, sharing the
    // company but not the stored sheet.
    const apptest::Program other{company.path(), otherDesk.path()};
    const QStringList import{"import", fixtures::importFile("all_accepted.csv"), "--item-col", "1", "--location-col", "2",
                             "--count-col", "3", "--storage-col", "4", "--double-count", "new"};
    ASSERT_EQ(storagecount(import).exitCode, 0);
    // The second import runs as user annen, so the two sheets belong to different users.
    ASSERT_EQ(other(import + QStringList{"--user", "annen"}).exitCode, 0);
    const qint64 before = countLines(company);

    // The holder keeps lock 10002 for 1.5 seconds, and the loop waits for its first output line so
    // that both saves start while the lock is still taken.
    auto holder = storagecount.start({"lock", "hold", "10002", "--seconds", "1.5"});
    while (!holder->canReadLine())
        ASSERT_TRUE(holder->waitForReadyRead(10000)) << holder->readAllStandardError().toStdString();
    auto first = storagecount.start({"savesheet"});
    auto second = other.start({"savesheet", "--user", "annen"});
    // Each save must wait for the lock rather than fail: both exit 0 within 60 seconds and report
    // 3 lines.
    for (QProcess* save : {first.get(), second.get()}) {
        ASSERT_TRUE(save->waitForFinished(60000));
        EXPECT_EQ(save->exitCode(), 0) << save->readAllStandardError().toStdString();
        EXPECT_TRUE(save->readAllStandardOutput().startsWith("Lagret telleark: 3 linjer"));
    }
    holder->waitForFinished(10000);

    // Each sheet has 3 lines, so 3 + 3 = 6 new rows; a line lost or posted twice changes this
    // number.
    EXPECT_EQ(countLines(company) - before, 6) << "every line of both sheets posted once";
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(5));
    EXPECT_EQ(company.innMinusUt(4), host::Amount::fromUnits(400));
    EXPECT_EQ(company.innMinusUt(2), host::Amount::fromUnits(7));
    // An empty systemlaas table shows that the holder and both saves released every lock they
    // took.
    EXPECT_EQ(company.scalar("select count(*) from c..systemlaas").toInt(), 0);
}

// A company large enough that the save posts for a while: Ctrl-C lands
// between two of its postings.
class InterruptedSave : public ::testing::Test {
protected:
    // Runs the command and presses Ctrl-C once it has posted some lines;
    // what it printed.
    QString interruptWhilePosting(const QStringList& args)
    {
        // A bare QProcess rather than Program, so the test can poll the database while the command
        // runs; the copied environment points it at the same settings folder.
        QProcess save;
        save.setProcessEnvironment(storagecount.environment());
        save.start(QStringLiteral(STORAGECOUNT_EXE), args + QStringList{"--db", company.path()});
        EXPECT_TRUE(save.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        bool interrupted = false;
        // The database is polled every 2 ms for up to 60 seconds, and SIGINT is sent as soon as
        // the row count passes the baseline, that is, after at least one posting.
        while (save.state() == QProcess::Running && waited.elapsed() < 60000) {
            if (countLines(company) > before) {
                ::kill(pid_t(save.processId()), SIGINT);
                interrupted = true;
                break;
            }
            QThread::msleep(2);
        }
        EXPECT_TRUE(interrupted) << "the save ended before it could be interrupted";
        EXPECT_TRUE(save.waitForFinished(60000));
        // NormalExit shows that the program caught the signal and exited by itself; 130 is 128
        // plus SIGINT's number 2.
        EXPECT_EQ(save.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(save.exitCode(), 130) << "the shell's code for Ctrl-C";
        EXPECT_TRUE(QString::fromUtf8(save.readAllStandardError()).contains(QString::fromUtf8("Avbrutt med Ctrl-C")));
        return QString::fromUtf8(save.readAllStandardOutput());
    }

    // The user was told how many of the lines were posted, and savesheet
    // posts the rest, every line once.
    void expectToldAndFinishedBySavesheet(const QString& out, int lines)
    {
        // The reported count must equal the rows actually posted and lie strictly between 0 and
        // the sheet's size, which proves the interruption landed mid-save.
        const QRegularExpressionMatch told = QRegularExpression(QString::fromUtf8(
            "Lagringen ble avbrutt: (\\d+) linjer var bokført\\. Kjør «storagecount savesheet» for å lagre resten\\.\n"))
                                                 .match(out);
        ASSERT_TRUE(told.hasMatch()) << out.toStdString();
        const qint64 posted = countLines(company) - before;
        EXPECT_EQ(told.captured(1).toLongLong(), posted);
        EXPECT_GT(posted, 0);
        EXPECT_LT(posted, lines);

        // A plain savesheet must post only the remaining lines, bringing the total to exactly the
        // sheet's size.
        const Outcome rest = storagecount({"savesheet"});
        EXPECT_EQ(rest.exitCode, 0) << rest.out.toStdString() << rest.err.toStdString();
        EXPECT_EQ(countLines(company) - before, lines) << "every line posted once";
    }

    fixtures::Company company{6000, 6000};
    QTemporaryDir settings;
    apptest::Program storagecount{company.path(), settings.path(), {}, 120000};
    // Initialised after company, by declaration order, so it is the baseline row count of the
    // freshly built company.
    const qint64 before = countLines(company);
};

TEST_F(InterruptedSave, CtrlCDuringSavesheetTellsHowManyLinesWerePosted)
{
    const int lines = storeZeroCount(storagecount);
    // More than 300 lines give the poller time to see the first postings before the save ends.
    ASSERT_GT(lines, 300);
    expectToldAndFinishedBySavesheet(interruptWhilePosting({"savesheet"}), lines);
}

TEST_F(InterruptedSave, CtrlCDuringAZeroCountsSaveTellsHowManyLinesWerePosted)
{
    // Here the zero count itself saves through --save, and its line count is read from the same
    // output as the interruption message.
    const QString out = interruptWhilePosting(
        {"zerocount", "--from", "01.01.2000", "--to", QDate::currentDate().toString("dd.MM.yyyy"), "--storages", "1", "--save"});
    const QRegularExpressionMatch fetched = QRegularExpression("Nulltelling: (\\d+) linjer").match(out);
    ASSERT_TRUE(fetched.hasMatch()) << out.toStdString();
    expectToldAndFinishedBySavesheet(out, fetched.captured(1).toInt());
}

} // namespace
