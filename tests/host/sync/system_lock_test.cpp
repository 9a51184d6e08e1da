/*
 * Tests qelSync's system locks, which let one owner at a time hold a lock kind on a company
 * through a row per kind in c..systemlaas. Two sync objects on separate sessions, mine and theirs,
 * compete, along with holder processes started from the command-line program and rows planted
 * straight into the table. A holder on another machine is judged alive by its heartbeat age
 * against qelSync::ExpiryMs; one on this machine by its process id and process token. IsLockActive
 * removes the row of a holder found dead, so ActivateLock succeeds right after.
 */
#include "host/sync/ProcessIdentity.h"
#include "tests/host/sync/LockFixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <csignal>
#include <gtest/gtest.h>

using host::qelSyncLib::qelSync;

namespace {

using synctest::CountLock;
using synctest::PostingLock;

// Adds to the lock fixture a way to plant holder rows directly and a way to wait until a started
// holder has the lock.
class SystemLock : public synctest::LockTest {
protected:
    // A holder written straight into the lock table, as another program left it.
    void plantHolder(qint32 kind, const QString& machine, qint64 pid, const QString& token, qint64 heartbeatAgeMs)
    {
        // The heartbeat is backdated by the given age and written both as the time taken and the
        // last heartbeat.
        const qint64 beat = QDateTime::currentMSecsSinceEpoch() - heartbeatAgeMs;
        // Values are formatted into the statement text; machine and token go inside quotes, so
        // they must hold none of their own.
        company.execute(QStringLiteral("insert into c..systemlaas (laastype, eier, beskrivelse, bruker, maskin, prosess,"
                                       " prosesstart, tatt, hjerteslag) values (%1, '{PLANTET}', 'Ordrelagring', 'ola',"
                                       " '%2', %3, '%4', %5, %5)")
                            .arg(kind)
                            .arg(machine)
                            .arg(pid)
                            .arg(token)
                            .arg(beat));
    }

    QProcess* holdInAnotherProcess(qint32 kind, double seconds)
    {
        // startHolder keeps the process, so the fixture's TearDown kills it if it still runs.
        QProcess* process = startHolder(kind, seconds);
        // The holder says so once the lock is in the table.
        const QString said = firstLine(process);
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(said.startsWith(QStringLiteral("holder %1").arg(kind)))
            << said.toStdString() << QString::fromUtf8(process->readAllStandardError()).toStdString();
        return process;
    }
};

TEST_F(SystemLock, OneOwnerHoldsAKindUntilItLetsGo)
{
    const QString me = mine->GetNewGUID();
    const QString they = theirs->GetNewGUID();
    // Each call must give a new owner token, or the two sides could not be told apart.
    ASSERT_NE(me, they);

    // The description is stored with the lock and shown to whoever is refused.
    ASSERT_TRUE(mine->ActivateLock(CountLock, me, QStringLiteral("Innlesing av tellefil")));
    EXPECT_TRUE(theirs->IsLockActive(CountLock));
    // IsLockActive reports a lock held by anyone, the caller included.
    EXPECT_TRUE(mine->IsLockActive(CountLock)); // held by anyone, also by oneself
    EXPECT_FALSE(theirs->IsLockActive(PostingLock));

    EXPECT_FALSE(theirs->ActivateLock(CountLock, they, QString()));
    // The refusal names the lock kind and, below, the holder's description.
    EXPECT_TRUE(theirs->m_error().contains(QStringLiteral("10002"))) << theirs->m_error().toStdString();
    EXPECT_TRUE(theirs->m_error().contains(QStringLiteral("Innlesing av tellefil"))) << theirs->m_error().toStdString();

    // The owner taking its own lock again succeeds and still holds it.
    EXPECT_TRUE(mine->ActivateLock(CountLock, me, QString())); // taking it again is fine
    EXPECT_TRUE(theirs->ActivateLock(PostingLock, they, QString())); // kinds are apart

    // Letting go of a lock held by someone else reports success but removes nothing.
    EXPECT_TRUE(theirs->DeActivateLock(CountLock, they)); // not theirs: nothing to let go
    EXPECT_TRUE(theirs->IsLockActive(CountLock));

    EXPECT_TRUE(mine->DeActivateLock(CountLock, me));
    EXPECT_FALSE(theirs->IsLockActive(CountLock));
    EXPECT_TRUE(theirs->ActivateLock(CountLock, they, QString()));
}

TEST_F(SystemLock, ALockWithoutALiveHolderHoldsNothing)
{
    const QString here = QSysInfo::machineHostName();
    const host::sync::ProcessIdentity me = host::sync::currentProcess();
    QProcess gone;
    // A process that has already ended, so its id names no live process on this machine.
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());

    struct Case {
        const char* holder;
        QString machine;
        qint64 pid;
        QString token;
        // Age of the planted heartbeat; only a holder on another machine is judged by it.
        qint64 heartbeatAgeMs;
        // Whether the lock should still count as held after the liveness check.
        bool active;
    } cases[] = {
        {"another machine, fresh heartbeat", QStringLiteral("lager-pc-7"), 4242, QStringLiteral("x:1"), 1000, true},
        {"another machine, heartbeat expired", QStringLiteral("lager-pc-7"), 4242, QStringLiteral("x:1"), qelSync::ExpiryMs + 1000, false},
        {"this machine, process ended", here, deadPid, QString(), 0, false},
        {"this machine, process id now used by another", here, me.pid, me.token + QStringLiteral("9"), 0, false},
        {"this machine, before the last restart", here, me.pid, QStringLiteral("gammel-oppstart:1"), 0, false},
        {"this machine, alive but quiet", here, me.pid, me.token, qelSync::ExpiryMs * 10, true},
    };
    for (const Case& c : cases) {
        // The table is emptied before each case, so no case sees another's row.
        company.execute(QStringLiteral("delete from c..systemlaas"));
        plantHolder(PostingLock, c.machine, c.pid, c.token, c.heartbeatAgeMs);
        EXPECT_EQ(theirs->IsLockActive(PostingLock), c.active) << c.holder;
        const qint64 rows = company.scalar(QStringLiteral("select count(*) from c..systemlaas")).toLongLong();
        // A holder found dead has its row deleted by IsLockActive itself.
        EXPECT_EQ(rows, c.active ? 1 : 0) << c.holder; // a dead holder's row is cleared
        const QString owner = theirs->GetNewGUID();
        // Taking the lock succeeds exactly when the planted holder was judged dead.
        EXPECT_EQ(theirs->ActivateLock(PostingLock, owner, QString()), !c.active) << c.holder;
    }
}

TEST_F(SystemLock, WaitingEndsWhenTheLockIsFreeOrTheLimitRunsOut)
{
    // With no holder, waiting returns true at once even with a limit of 0.
    EXPECT_TRUE(theirs->AwaitLockRelease(PostingLock, 0)); // nobody holds it

    const QString me = mine->GetNewGUID();
    ASSERT_TRUE(mine->ActivateLock(PostingLock, me, QString()));
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(theirs->AwaitLockRelease(PostingLock, 300));
    // The wait lasts at least the 300 ms limit; the upper bound of 5000 only catches a wait that
    // ignored the limit.
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_LT(waited.elapsed(), 5000);
    // When the limit runs out, m_error names the lock kind.
    EXPECT_TRUE(theirs->m_error().contains(QStringLiteral("10001"))) << theirs->m_error().toStdString();
}

TEST_F(SystemLock, AnotherProgramHoldsThePostingLock)
{
    // The holder program keeps the posting lock for 1.5 seconds and then lets go itself.
    QProcess* holder = holdInAnotherProcess(PostingLock, 1.5);
    EXPECT_TRUE(theirs->IsLockActive(PostingLock));
    EXPECT_FALSE(theirs->AwaitLockRelease(PostingLock, 100));

    const QString me = mine->GetNewGUID();
    EXPECT_FALSE(mine->ActivateLock(PostingLock, me, QString()));

    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(theirs->AwaitLockRelease(PostingLock, 30000)) << theirs->m_error().toStdString();
    // More than 200 ms must pass, since the holder still had the lock when waiting began.
    EXPECT_GT(waited.elapsed(), 200);
    ASSERT_TRUE(holder->waitForFinished(15000));
    // Exit code 0 shows the holder let go normally rather than being killed.
    EXPECT_EQ(holder->exitCode(), 0) << holder->readAllStandardError().toStdString();
    EXPECT_TRUE(mine->ActivateLock(PostingLock, me, QString()));
}

TEST_F(SystemLock, AKilledHolderDoesNotBlockTheNextRun)
{
    QProcess* holder = holdInAnotherProcess(PostingLock, 120);
    EXPECT_TRUE(theirs->IsLockActive(PostingLock));
    // The row stays behind, since the process gets no chance to remove it.
    holder->kill(); // SIGKILL: no chance to let go
    ASSERT_TRUE(holder->waitForFinished(15000));

    // The holder is on this machine and its process is gone, so the row stops counting at once,
    // without waiting for the heartbeat to expire.
    EXPECT_FALSE(theirs->IsLockActive(PostingLock));
    EXPECT_TRUE(theirs->AwaitLockRelease(PostingLock, 1000));
    const QString me = mine->GetNewGUID();
    EXPECT_TRUE(mine->ActivateLock(PostingLock, me, QString()));
}

// Ctrl-C lets go of the lock at once and says so: no row is left behind
// for the next run to clear.
TEST_F(SystemLock, CtrlCLetsGoOfTheLockAndSaysSo)
{
    QProcess* holder = holdInAnotherProcess(CountLock, 120);
    // SIGINT sent directly with POSIX kill, as a terminal sends it for Ctrl-C.
    ASSERT_EQ(::kill(pid_t(holder->processId()), SIGINT), 0);
    ASSERT_TRUE(holder->waitForFinished(15000));
    EXPECT_EQ(holder->exitStatus(), QProcess::NormalExit);
    // The program ends normally with exit code 130 and the exact message below, not by the signal.
    EXPECT_EQ(holder->exitCode(), 130);
    EXPECT_EQ(QString::fromUtf8(holder->readAllStandardError()),
              QString::fromUtf8("Feil: Avbrutt med Ctrl-C. Systemlås 10002 er frigitt.\n"));
    EXPECT_EQ(company.scalar("select count(*) from c..systemlaas").toLongLong(), 0);
}

// A company the user may only read: the reason in words, not the statement.
TEST_F(SystemLock, AReadOnlyCompanyIsSaidInWords)
{
    us().database().executeScript(company.backend() == host::db::Backend::Sqlite
                                      ? QStringLiteral("pragma query_only = 1")
                                      : QStringLiteral("set default_transaction_read_only = on"));
    EXPECT_FALSE(mine->ActivateLock(CountLock, mine->GetNewGUID(), QStringLiteral("Innlesing av tellefil")));
    const QString error = mine->m_error();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Systemlås 10002 kunne ikke tas: Firmadatabasen "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QString::fromUtf8(" er skrivebeskyttet og kan ikke endres."))) << error.toStdString();
    // The refusal states the reason in words and shows no SQL statement.
    EXPECT_FALSE(error.contains(QStringLiteral("insert"), Qt::CaseInsensitive)) << error.toStdString();
}

TEST_F(SystemLock, TheCommandShowsAndRefusesHeldLocks)
{
    const QString me = mine->GetNewGUID();
    ASSERT_TRUE(mine->ActivateLock(CountLock, me, QStringLiteral("Innlesing av tellefil fra terminal")));

    QProcess list;
    // lock list prints a header line and then one tab-separated line per held lock.
    list.start(QStringLiteral(STORAGECOUNT_EXE), {QStringLiteral("lock"), QStringLiteral("list"), QStringLiteral("--db"), company.path()});
    ASSERT_TRUE(list.waitForFinished(15000));
    EXPECT_EQ(list.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList held = lines[1].split(QLatin1Char('\t'));
    // Column 0 is the lock kind, 1 the owner token, 2 the description and 8 the state.
    EXPECT_EQ(held.value(0), QStringLiteral("10002"));
    EXPECT_EQ(held.value(1), me);
    EXPECT_EQ(held.value(2), QStringLiteral("Innlesing av tellefil fra terminal"));
    EXPECT_EQ(held.value(8), QStringLiteral("aktiv"));

    QProcess hold;
    hold.start(QStringLiteral(STORAGECOUNT_EXE), {QStringLiteral("lock"), QStringLiteral("hold"), QStringLiteral("10002"),
                                                  QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--db"), company.path()});
    ASSERT_TRUE(hold.waitForFinished(15000));
    // lock hold on a kind already held exits non-zero and names the kind on standard error.
    EXPECT_NE(hold.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(hold.readAllStandardError()).contains(QStringLiteral("10002")));
}

} // namespace
