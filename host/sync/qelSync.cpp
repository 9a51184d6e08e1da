/*
 * Keeps system-wide locks as rows of the company table systemlaas, one row per kind, and decides
 * when a row no longer holds. ActivateLock reads and writes the row in one transaction, while
 * IsLockActive and GetLockList judge foreign rows through p_IsStale. The timer that Setup starts
 * calls Heartbeat, which refreshes each kind in m_held and drops the kinds whose row is gone. On
 * PostgreSQL p_TakeServerLock pairs each row with an advisory lock, recorded per kind in
 * m_serverLocks so that p_LetGoServerLock frees it only on that same connection. Setup must run
 * first, because p_Session throws without it.
 */
#include "host/sync/qelSync.h"

#include "host/core/Error.h"
#include "host/core/Interruption.h"
#include "host/db/PostgresDatabase.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/sync/ProcessIdentity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace host::qelSyncLib {

using db::numberLiteral;
using db::quoteText;

namespace {

// Heartbeats compare across processes and machines, so they are the real
// wall time, never the session's clock (which tests pin).
qint64 wallMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Formats epoch milliseconds as local day.month.year hours:minutes:seconds, for messages and the
// lock list.
QString momentText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// The order here is the index order Holder::fromRow reads, from 0 (kind) to 8 (heartbeat);
// p_Columns appends tilkobling as index 9 on a server.
const QString HolderColumns =
    QStringLiteral("laastype, eier, beskrivelse, bruker, maskin, prosess, prosesstart, tatt, hjerteslag");

// The company on a server, or null on SQLite.
db::PostgresDatabase* serverOf(Session& us) { return dynamic_cast<db::PostgresDatabase*>(&us.database()); }

} // namespace

struct qelSync::Holder {
    qint32 kind = 0;
    QString owner, description, user;
    sync::ProcessIdentity process;
    qint64 takenMs = 0;
    qint64 heartbeatMs = 0;
    int connection = 0; // the server process of a holder on PostgreSQL

    static Holder fromRow(const QVariantList& row)
    {
        Holder h;
        h.kind = qint32(row.at(0).toLongLong());
        h.owner = row.at(1).toString();
        h.description = row.at(2).toString();
        h.user = row.at(3).toString();
        h.process.machine = row.at(4).toString();
        h.process.pid = row.at(5).toLongLong();
        h.process.token = row.at(6).toString();
        h.takenMs = row.at(7).toLongLong();
        h.heartbeatMs = row.at(8).toLongLong();
        // row.value rather than at: on SQLite the row has nine columns, so connection reads as 0
        // and p_IsStale falls back to liveness and heartbeat age.
        h.connection = int(row.value(9).toLongLong());
        return h;
    }
};

qelSync::qelSync() = default;
qelSync::~qelSync() = default;

Session& qelSync::p_Session()
{
    if (!m_us)
        throw Error(QStringLiteral("Systemlåsen er ikke satt opp (Setup mangler)"));
    return *m_us;
}

bool qelSync::p_TakeServerLock(qint32 kind)
{
    db::PostgresDatabase* server = serverOf(p_Session());
    if (!server)
        return true;
    // Held on this connection already (one taken on a connection since
    // replaced went with that connection).
    if (m_serverLocks.value(kind) == server->serverProcess())
        return true;
    // No live row holds the kind here, so a holder of its advisory lock is
    // one whose end the server has not yet noticed (give it a moment), or
    // one about to write its row (then it has the lock).
    QElapsedTimer waited;
    waited.start();
    const QString rows = QStringLiteral("select count(*) from c..systemlaas where laastype = %1").arg(kind);
    // The advisory lock is tried every 20 ms. It gives up after ServerLockWaitMs, or as soon as a
    // row for the kind exists, since a row means another holder owns the kind rather than a
    // connection that is ending.
    while (!server->tryAdvisoryLock(kind)) {
        if (waited.elapsed() >= ServerLockWaitMs || p_Session().db().select(rows).rows.front().front().toLongLong() > 0)
            return false;
        QThread::msleep(20);
    }
    // Records the server process that took the lock; after a reconnect the numbers differ, so the
    // next call takes the lock again.
    m_serverLocks.insert(kind, server->serverProcess());
    return true;
}

void qelSync::p_LetGoServerLock(qint32 kind)
{
    db::PostgresDatabase* server = serverOf(p_Session());
    // take drops the entry even when nothing is released, because releasing on a different
    // connection would not free a lock taken on the old one.
    const int process = m_serverLocks.take(kind);
    if (server && process != 0 && process == server->serverProcess())
        server->releaseAdvisoryLock(kind);
}

// Always returns false, so callers can return its result directly.
bool qelSync::p_Fail(const QString& why)
{
    m_lastError = why;
    if (!SilentMode)
        qWarning("qelSync: %s", qPrintable(why));
    return false;
}

QString qelSync::p_Columns()
{
    return serverOf(p_Session()) ? HolderColumns + QStringLiteral(", tilkobling") : HolderColumns;
}

bool qelSync::p_IsStale(const Holder& holder, qint64 nowMs)
{
    // The order matters. A dead process is stale outright. On a server, a row naming a connection
    // is judged only by that connection's advisory lock. A live local process keeps its row; an
    // Unknown one falls to heartbeat age, e.g. a beat 130000 ms old exceeds ExpiryMs 120000 and is
    // stale.
    const sync::Liveness liveness = sync::processLiveness(holder.process);
    if (liveness == sync::Liveness::Dead)
        return true;
    db::PostgresDatabase* server = serverOf(p_Session());
    if (server && holder.connection != 0)
        return !server->advisoryLockHeldBy(holder.kind, holder.connection);
    if (liveness == sync::Liveness::Alive)
        return false;
    return nowMs - holder.heartbeatMs > ExpiryMs;
}

void qelSync::Setup(Session& us)
{
    setUs(&us);
    // Fails here, not at the first lock, when the company has no lock table.
    us.db().select(QStringLiteral("select top 1 laastype from c..systemlaas"));
    // The timer needs a Qt application. Without one, held beats are refreshed only when
    // IsLockActive looks.
    if (QCoreApplication::instance() && !m_timer) {
        m_timer = std::make_unique<QTimer>();
        // The catch keeps a failed refresh inside the slot; its message goes to m_error.
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
            try {
                Heartbeat();
            } catch (const std::exception& e) {
                p_Fail(QString::fromUtf8(e.what()));
            }
        });
        m_timer->start(HeartbeatMs);
    }
}

// A new random UUID in braces, in upper case.
QString qelSync::GetNewGUID() const { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void qelSync::Heartbeat()
{
    // With nothing held or no session yet, it returns before any statement runs.
    if (m_held.isEmpty() || !m_us)
        return;
    const qint64 now = wallMs();
    // Set before the updates, so IsLockActive triggers at most one refresh per LookBeatMs even
    // when these statements throw.
    m_lastBeatMs = now;
    db::PostgresDatabase* server = serverOf(*m_us);
    for (auto it = m_held.begin(); it != m_held.end();) {
        // On a server the row must still name the connection the statement
        // runs on: a lost connection took the advisory lock, and so the lock.
        const qint64 changed = server
            ? server->execute(QStringLiteral("update systemlaas set hjerteslag = $1 where laastype = $2 and eier = $3 "
                                             "and tilkobling = pg_backend_pid()"),
                              {now, qint64(it.key()), it.value()})
            : m_us->db().execute(QStringLiteral("update c..systemlaas set hjerteslag = %1 where laastype = %2 and eier = %3")
                                     .arg(numberLiteral(now), numberLiteral(qint64(it.key())), quoteText(it.value())));
        if (changed > 0) {
            ++it;
            continue;
        }
        // Lost it: expired and taken over.
        p_LetGoServerLock(it.key());
        // erase returns the next iterator, so the loop continues without skipping an entry.
        it = m_held.erase(it);
    }
}

bool qelSync::IsLockActive(qint32 kind)
{
    Session& us = p_Session();
    if (wallMs() - m_lastBeatMs >= LookBeatMs)
        Heartbeat();
    const db::Rows rows = us.db().select(
        QStringLiteral("select %1 from c..systemlaas where laastype = %2").arg(p_Columns(), numberLiteral(qint64(kind))));
    if (rows.rows.empty())
        return false;
    const Holder holder = Holder::fromRow(rows.rows.front());
    // A row owned by this object counts as held with no staleness check; a foreign row counts
    // while p_IsStale says it lives.
    if (m_held.value(kind) == holder.owner || !p_IsStale(holder, wallMs()))
        return true;
    // The delete also matches owner and heartbeat, so a holder that beat again, or a new holder
    // written since the read, is left in place.
    us.db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1 and eier = %2 and hjerteslag = %3")
                        .arg(numberLiteral(qint64(kind)), quoteText(holder.owner), numberLiteral(holder.heartbeatMs)));
    return false;
}

bool qelSync::ActivateLock(qint32 kind, const QString& owner, const QString& description)
{
    m_lastError.clear();
    if (owner.trimmed().isEmpty())
        return p_Fail(QStringLiteral("Systemlås %1 kan ikke tas uten eier").arg(kind));
    // Remembered so that the catch lets go only of a server lock taken during this call, not of
    // one held before it.
    const int serverLockBefore = m_serverLocks.value(kind);
    try {
        Session& us = p_Session();
        const QString kindText = numberLiteral(qint64(kind));
        const qint64 now = wallMs();
        // The read and the write share this transaction; the early returns leave without
        // committing it.
        db::Transaction transaction(us.database());
        const db::Rows rows = us.db().select(
            QStringLiteral("select %1 from c..systemlaas where laastype = %2").arg(p_Columns(), kindText));
        if (!rows.rows.empty()) {
            const Holder holder = Holder::fromRow(rows.rows.front());
            // The same owner again: the description and heartbeat are refreshed and, on a server,
            // the row is pointed at this connection, taking the advisory lock if it is not held
            // here.
            if (holder.owner == owner) {
                QString connection;
                if (db::PostgresDatabase* server = serverOf(us)) {
                    if (!p_TakeServerLock(kind))
                        return p_Fail(QStringLiteral("Systemlås %1 holdes av en annen tilkobling til firmadatabasen").arg(kind));
                    connection = QStringLiteral(", tilkobling = %1").arg(numberLiteral(qint64(server->serverProcess())));
                }
                us.db().execute(QStringLiteral("update c..systemlaas set beskrivelse = %1, hjerteslag = %2%3 where laastype = %4")
                                    .arg(quoteText(description), numberLiteral(now), connection, kindText));
                transaction.commit();
                m_held.insert(kind, owner);
                return true;
            }
            if (!p_IsStale(holder, now))
                return p_Fail(QStringLiteral("Systemlås %1 holdes av %2 på %3 siden %4%5")
                                  .arg(kind)
                                  .arg(holder.user, holder.process.machine, momentText(holder.takenMs),
                                       holder.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.description)));
            // A stale holder's row is removed inside the same transaction, before the new row is
            // written.
            us.db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1").arg(kindText));
        }
        if (!p_TakeServerLock(kind))
            return p_Fail(QStringLiteral("Systemlås %1 holdes av en annen tilkobling til firmadatabasen").arg(kind));
        const sync::ProcessIdentity me = sync::currentProcess();
        QString sql = QStringLiteral("insert into c..systemlaas (%1) values (%2, %3, %4, %5, %6, %7, %8, %9, %9")
                          .arg(p_Columns(), kindText, quoteText(owner), quoteText(description),
                               quoteText(us.getprop(QStringLiteral("user_name"), QString()).toString()),
                               quoteText(me.machine), numberLiteral(me.pid), quoteText(me.token), numberLiteral(now));
        if (db::PostgresDatabase* server = serverOf(us))
            sql += QStringLiteral(", ") + numberLiteral(qint64(server->serverProcess()));
        us.db().execute(sql + QLatin1Char(')'));
        transaction.commit();
        m_held.insert(kind, owner);
        return true;
    } catch (const std::exception& e) {
        // Only a server lock this call took is let go; a failure in that release is swallowed so
        // the original error is reported.
        if (m_serverLocks.value(kind) != serverLockBefore) {
            try {
                p_LetGoServerLock(kind);
            } catch (const std::exception&) {
                // The connection is gone, and the advisory lock with it.
            }
        }
        return p_Fail(QStringLiteral("Systemlås %1 kunne ikke tas: %2").arg(kind).arg(QString::fromUtf8(e.what())));
    }
}

bool qelSync::DeActivateLock(qint32 kind, const QString& owner)
{
    m_lastError.clear();
    try {
        // Deletes only a row with this owner; a kind held by someone else stays, and the call
        // still returns true.
        p_Session().db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1 and eier = %2")
                                     .arg(numberLiteral(qint64(kind)), quoteText(owner)));
        // The local entry and the server lock go only when this object holds the kind for this
        // owner.
        if (m_held.value(kind) == owner) {
            m_held.remove(kind);
            p_LetGoServerLock(kind);
            if (interruption::requested())
                interruption::note(QStringLiteral("Systemlås %1 er frigitt.").arg(kind));
        }
        return true;
    } catch (const std::exception& e) {
        return p_Fail(QStringLiteral("Systemlås %1 kunne ikke fjernes: %2").arg(kind).arg(QString::fromUtf8(e.what())));
    }
}

bool qelSync::AwaitLockRelease(qint32 kind, qint64 limitMs)
{
    m_lastError.clear();
    QElapsedTimer waited;
    waited.start();
    // The pauses double from 10 ms up to 500 ms and never exceed the time left: with limitMs 100
    // they run 10, 20, 40, then whatever remains.
    qint64 pause = 10;
    for (;;) {
        // A stop asked for ends the wait: the run lets go of its own lock.
        interruption::check();
        if (!IsLockActive(kind))
            return true;
        const qint64 left = limitMs - waited.elapsed();
        if (left <= 0)
            return p_Fail(QStringLiteral("Tidsavbrudd: systemlås %1 ble ikke frigitt innen %2 ms").arg(kind).arg(limitMs));
        // Keep the windows painted while waiting, but take no input: the
        // waiting run must not be re-entered.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(std::min(pause, left));
        pause = std::min<qint64>(pause * 2, 500);
    }
}

text::Array2D qelSync::GetLockList()
{
    Session& us = p_Session();
    const db::Rows rows = us.db().select(QStringLiteral("select %1 from c..systemlaas order by laastype").arg(p_Columns()));
    text::Array2D list;
    // A header row of nine names; prosesstart and tilkobling are read but not shown.
    list << QStringList{QStringLiteral("laastype"), QStringLiteral("eier"), QStringLiteral("beskrivelse"),
                        QStringLiteral("bruker"), QStringLiteral("maskin"), QStringLiteral("prosess"),
                        QStringLiteral("tatt"), QStringLiteral("hjerteslag"), QStringLiteral("status")};
    const qint64 now = wallMs();
    for (const QVariantList& row : rows.rows) {
        const Holder h = Holder::fromRow(row);
        // Staleness is judged here with a single now but not acted on; only IsLockActive and
        // ActivateLock delete stale rows.
        list << QStringList{QString::number(h.kind), h.owner, h.description, h.user, h.process.machine,
                            QString::number(h.process.pid), momentText(h.takenMs), momentText(h.heartbeatMs),
                            p_IsStale(h, now) ? QStringLiteral("foreldet") : QStringLiteral("aktiv")};
    }
    return list;
}

} // namespace host::qelSyncLib
