#pragma once
#include "host/session/HostObject.h"
#include "host/text/Array2D.h"

#include <QHash>
#include <QString>
#include <memory>

class QTimer;

namespace host::qelSyncLib {

// The host's system-wide locks (qelSyncLib.qelSync). A lock of a kind is one
// row of the company's lock table, so every process that opens the company
// sees it. Its holder refreshes a heartbeat while it lives; a lock whose
// heartbeat is older than ExpiryMs, or whose process on this machine has
// ended, holds nothing and is cleared by the next one who looks.
//
// On PostgreSQL the holder's connection also holds a session advisory lock
// on the kind, and its row names that connection's server process: the row
// holds only while that process holds the advisory lock. The server frees
// it when the connection ends, however the holder ended, on any machine.
class qelSync : public HostObject {
public:
    static constexpr qint64 ExpiryMs = 120000;
    static constexpr int HeartbeatMs = 15000;
    // A look at a lock refreshes the heartbeat at most this often: a long
    // run looks every few lines, and on a server each refresh is a round trip.
    static constexpr int LookBeatMs = 1000;
    // On PostgreSQL: how long a free kind's advisory lock may still be held
    // by a connection that is ending.
    static constexpr int ServerLockWaitMs = 2000;

    qelSync();
    ~qelSync() override;

    // Silent: failures come back through results and m_error only; otherwise
    // they are also written to the warning log.
    bool SilentMode = false;

    void Setup(Session& us);
    QString GetNewGUID() const;
    // The lock calls are virtual so that a test can watch or fail them.
    virtual bool IsLockActive(qint32 kind);
    virtual bool ActivateLock(qint32 kind, const QString& owner, const QString& description);
    virtual bool DeActivateLock(qint32 kind, const QString& owner);
    // Waits, with growing pauses, until no one holds the lock; false when
    // limitMs ran out first. Raises host::Interrupted when a stop is asked
    // for (Ctrl-C) while it waits.
    virtual bool AwaitLockRelease(qint32 kind, qint64 limitMs);

    // The locks held now: kind, owner, description, user, machine, process,
    // taken, last heartbeat, state ("aktiv" or "foreldet"); names in row 0.
    text::Array2D GetLockList();
    // Refreshes the heartbeat of every lock this object holds.
    void Heartbeat();

    QString m_error() const { return m_lastError; }

private:
    struct Holder;
    bool p_Fail(const QString& why);
    bool p_IsStale(const Holder& holder, qint64 nowMs);
    Session& p_Session();
    QString p_Columns();
    bool p_TakeServerLock(qint32 kind);
    void p_LetGoServerLock(qint32 kind);

    QString m_lastError;
    QHash<qint32, QString> m_held; // kind -> owner, for the heartbeat
    qint64 m_lastBeatMs = 0;
    QHash<qint32, int> m_serverLocks; // kind -> the server process on which this object took its advisory lock
    std::unique_ptr<QTimer> m_timer;
};

} // namespace host::qelSyncLib
