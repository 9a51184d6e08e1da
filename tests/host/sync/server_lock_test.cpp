// The system lock between programs on one company, and what only a
// PostgreSQL server can tell: that a holder's connection has died, on
// whatever machine it ran.
#include "host/db/PostgresDatabase.h"
#include "tests/host/sync/LockFixture.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using host::qelSyncLib::qelSync;

namespace {

using synctest::PostingLock;

class LockBetweenPrograms : public synctest::LockTest {
protected:
    static host::db::PostgresDatabase& server(host::Session& session)
    {
        return dynamic_cast<host::db::PostgresDatabase&>(session.database());
    }

    // Asks until the lock is free or the limit runs out.
    static bool freedWithin(qelSync& sync, qint32 kind, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (sync.IsLockActive(kind)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }
};

class PostgresLock : public LockBetweenPrograms {
protected:
    void SetUp() override
    {
        if (company.backend() != host::db::Backend::Postgres)
            GTEST_SKIP() << "Gjelder bare en firmadatabase på PostgreSQL (kjøres som pg.-testen)";
    }
};

TEST_F(LockBetweenPrograms, OfTwoProgramsAskingAtOnceOneGetsIt)
{
    QProcess* first = startHolder(PostingLock, 1);
    QProcess* second = startHolder(PostingLock, 1);
    ASSERT_TRUE(first->waitForFinished(30000));
    ASSERT_TRUE(second->waitForFinished(30000));
    const QString saidFirst = QString::fromUtf8(first->readAllStandardOutput());
    const QString saidSecond = QString::fromUtf8(second->readAllStandardOutput());
    const int holders = int(saidFirst.startsWith(QLatin1String("holder"))) + int(saidSecond.startsWith(QLatin1String("holder")));
    EXPECT_EQ(holders, 1) << saidFirst.toStdString() << " / " << saidSecond.toStdString();
    EXPECT_EQ(first->exitCode() + second->exitCode(), 1); // the other was refused
    const QString refused = QString::fromUtf8((first->exitCode() ? first : second)->readAllStandardError());
    EXPECT_TRUE(refused.contains(QStringLiteral("10001"))) << refused.toStdString();
    EXPECT_FALSE(theirs->IsLockActive(PostingLock));
}

TEST_F(PostgresLock, AKilledHolderOnAnotherMachineIsFreedByTheServer)
{
    QProcess* holder = startHolder(PostingLock, 120);
    ASSERT_TRUE(firstLine(holder).startsWith(QStringLiteral("holder 10001")))
        << holder->readAllStandardError().toStdString();
    // As if it ran elsewhere: no process of this machine to look at, and a
    // fresh heartbeat that would hold for two minutes.
    ASSERT_EQ(company.execute(QStringLiteral("update c..systemlaas set maskin = 'lager-pc-7' where laastype = 10001")), 1);
    EXPECT_TRUE(theirs->IsLockActive(PostingLock));
    EXPECT_FALSE(mine->ActivateLock(PostingLock, mine->GetNewGUID(), QString()));

    holder->kill(); // SIGKILL: its connection ends without a word
    ASSERT_TRUE(holder->waitForFinished(15000));
    EXPECT_TRUE(freedWithin(*theirs, PostingLock, 10000));
    EXPECT_TRUE(mine->ActivateLock(PostingLock, mine->GetNewGUID(), QString())) << mine->m_error().toStdString();
}

TEST_F(PostgresLock, ARowWithoutItsServerLockHoldsNothing)
{
    // A live connection that holds no advisory lock, named by a row with a
    // fresh heartbeat from another machine.
    const qint64 beat = QDateTime::currentMSecsSinceEpoch();
    company.execute(QStringLiteral("insert into c..systemlaas (laastype, eier, beskrivelse, bruker, maskin, prosess, "
                                   "prosesstart, tatt, hjerteslag, tilkobling) values (10001, '{PLANTET}', 'Ordrelagring', "
                                   "'ola', 'lager-pc-7', 4242, 'x:1', %1, %1, %2)")
                        .arg(beat)
                        .arg(server(*otherSession).serverProcess()));
    EXPECT_FALSE(mine->IsLockActive(PostingLock));
    EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..systemlaas")).toLongLong(), 0);
}

TEST_F(PostgresLock, AHolderWhoseConnectionWasCutHasLostTheLock)
{
    const QString me = mine->GetNewGUID();
    ASSERT_TRUE(mine->ActivateLock(PostingLock, me, QStringLiteral("Lagring av telling")));
    const int cut = server(us()).serverProcess();
    otherSession->database().query(QStringLiteral("select pg_terminate_backend($1::integer)"), {cut});

    // The first statement on the cut connection fails; the next connects
    // again, and the holder finds that its lock went with the old connection.
    try {
        mine->Heartbeat();
    } catch (const std::exception&) {
    }
    mine->Heartbeat();
    EXPECT_NE(server(us()).serverProcess(), cut);
    EXPECT_FALSE(mine->IsLockActive(PostingLock));

    const QString they = theirs->GetNewGUID();
    ASSERT_TRUE(theirs->ActivateLock(PostingLock, they, QString())) << theirs->m_error().toStdString();
    EXPECT_TRUE(mine->IsLockActive(PostingLock));
    EXPECT_FALSE(mine->ActivateLock(PostingLock, me, QString()));
    EXPECT_TRUE(mine->m_error().contains(QStringLiteral("10001"))) << mine->m_error().toStdString();
}

} // namespace
