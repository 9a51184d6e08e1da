#pragma once
#include "host/sync/qelSync.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace synctest {

constexpr qint32 PostingLock = 10001;
constexpr qint32 CountLock = 10002;

// The small company with the sync library on two sessions (mine and
// theirs), and holders in programs of their own, killed when the test ends.
class LockTest : public fixtures::CompanyTest {
protected:
    static std::unique_ptr<host::qelSyncLib::qelSync> syncFor(host::Session& session)
    {
        auto sync = session.create<host::qelSyncLib::qelSync>(QStringLiteral("qelSyncLib.qelSync"));
        sync->SilentMode = true;
        sync->Setup(session);
        return sync;
    }

    // `storagecount lock hold` on the company, started.
    QProcess* startHolder(qint32 kind, double seconds)
    {
        auto* process = new QProcess;
        process->setProgram(QStringLiteral(STORAGECOUNT_EXE));
        process->setArguments({QStringLiteral("lock"), QStringLiteral("hold"), QString::number(kind),
                               QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--db"),
                               company.path()});
        process->start();
        m_processes.emplace_back(process);
        return process;
    }

    // The first line the holder writes ("holder ..." once it has the lock).
    static QString firstLine(QProcess* process)
    {
        while (!process->canReadLine() && process->state() != QProcess::NotRunning && process->waitForReadyRead(15000)) {
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }

    void TearDown() override
    {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    std::unique_ptr<host::Session> otherSession = company.openSession();
    std::unique_ptr<host::qelSyncLib::qelSync> mine = syncFor(us());
    std::unique_ptr<host::qelSyncLib::qelSync> theirs = syncFor(*otherSession);

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace synctest
