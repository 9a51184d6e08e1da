#include "host/sync/qelSync.h"

#include "host/core/Error.h"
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

QString momentText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

const QString HolderColumns =
    QStringLiteral("laastype, eier, beskrivelse, bruker, maskin, prosess, prosesstart, tatt, hjerteslag");

} // namespace

struct qelSync::Holder {
    qint32 kind = 0;
    QString owner, description, user;
    sync::ProcessIdentity process;
    qint64 takenMs = 0;
    qint64 heartbeatMs = 0;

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

bool qelSync::p_Fail(const QString& why)
{
    m_lastError = why;
    if (!SilentMode)
        qWarning("qelSync: %s", qPrintable(why));
    return false;
}

bool qelSync::p_IsStale(const Holder& holder, qint64 nowMs) const
{
    const sync::Liveness liveness = sync::processLiveness(holder.process);
    if (liveness == sync::Liveness::Dead)
        return true;
    if (liveness == sync::Liveness::Alive)
        return false;
    return nowMs - holder.heartbeatMs > ExpiryMs;
}

void qelSync::Setup(Session& us)
{
    setUs(&us);
    // Fails here, not at the first lock, when the company has no lock table.
    us.db().select(QStringLiteral("select top 1 laastype from c..systemlaas"));
    if (QCoreApplication::instance() && !m_timer) {
        m_timer = std::make_unique<QTimer>();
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

QString qelSync::GetNewGUID() const { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void qelSync::Heartbeat()
{
    if (m_held.isEmpty() || !m_us)
        return;
    const QString now = numberLiteral(wallMs());
    for (auto it = m_held.begin(); it != m_held.end();) {
        const qint64 changed = m_us->db().execute(
            QStringLiteral("update c..systemlaas set hjerteslag = %1 where laastype = %2 and eier = %3")
                .arg(now, numberLiteral(qint64(it.key())), quoteText(it.value())));
        it = changed > 0 ? std::next(it) : m_held.erase(it); // lost it: expired and taken over
    }
}

bool qelSync::IsLockActive(qint32 kind)
{
    Session& us = p_Session();
    Heartbeat();
    const db::Rows rows = us.db().select(
        QStringLiteral("select %1 from c..systemlaas where laastype = %2").arg(HolderColumns, numberLiteral(qint64(kind))));
    if (rows.rows.empty())
        return false;
    const Holder holder = Holder::fromRow(rows.rows.front());
    if (m_held.value(kind) == holder.owner || !p_IsStale(holder, wallMs()))
        return true;
    us.db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1 and eier = %2 and hjerteslag = %3")
                        .arg(numberLiteral(qint64(kind)), quoteText(holder.owner), numberLiteral(holder.heartbeatMs)));
    return false;
}

bool qelSync::ActivateLock(qint32 kind, const QString& owner, const QString& description)
{
    m_lastError.clear();
    if (owner.trimmed().isEmpty())
        return p_Fail(QStringLiteral("Systemlås %1 kan ikke tas uten eier").arg(kind));
    try {
        Session& us = p_Session();
        const QString kindText = numberLiteral(qint64(kind));
        const qint64 now = wallMs();
        db::Transaction transaction(us.database());
        const db::Rows rows = us.db().select(
            QStringLiteral("select %1 from c..systemlaas where laastype = %2").arg(HolderColumns, kindText));
        if (!rows.rows.empty()) {
            const Holder holder = Holder::fromRow(rows.rows.front());
            if (holder.owner == owner) {
                us.db().execute(QStringLiteral("update c..systemlaas set beskrivelse = %1, hjerteslag = %2 where laastype = %3")
                                    .arg(quoteText(description), numberLiteral(now), kindText));
                transaction.commit();
                m_held.insert(kind, owner);
                return true;
            }
            if (!p_IsStale(holder, now))
                return p_Fail(QStringLiteral("Systemlås %1 holdes av %2 på %3 siden %4%5")
                                  .arg(kind)
                                  .arg(holder.user, holder.process.machine, momentText(holder.takenMs),
                                       holder.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.description)));
            us.db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1").arg(kindText));
        }
        const sync::ProcessIdentity me = sync::currentProcess();
        us.db().execute(QStringLiteral("insert into c..systemlaas (%1) values (%2, %3, %4, %5, %6, %7, %8, %9, %9)")
                            .arg(HolderColumns, kindText, quoteText(owner), quoteText(description),
                                 quoteText(us.getprop(QStringLiteral("user_name"), QString()).toString()),
                                 quoteText(me.machine), numberLiteral(me.pid), quoteText(me.token), numberLiteral(now)));
        transaction.commit();
        m_held.insert(kind, owner);
        return true;
    } catch (const std::exception& e) {
        return p_Fail(QStringLiteral("Systemlås %1 kunne ikke tas: %2").arg(kind).arg(QString::fromUtf8(e.what())));
    }
}

bool qelSync::DeActivateLock(qint32 kind, const QString& owner)
{
    m_lastError.clear();
    try {
        p_Session().db().execute(QStringLiteral("delete from c..systemlaas where laastype = %1 and eier = %2")
                                     .arg(numberLiteral(qint64(kind)), quoteText(owner)));
        if (m_held.value(kind) == owner)
            m_held.remove(kind);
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
    qint64 pause = 10;
    for (;;) {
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
    const db::Rows rows = us.db().select(QStringLiteral("select %1 from c..systemlaas order by laastype").arg(HolderColumns));
    text::Array2D list;
    list << QStringList{QStringLiteral("laastype"), QStringLiteral("eier"), QStringLiteral("beskrivelse"),
                        QStringLiteral("bruker"), QStringLiteral("maskin"), QStringLiteral("prosess"),
                        QStringLiteral("tatt"), QStringLiteral("hjerteslag"), QStringLiteral("status")};
    const qint64 now = wallMs();
    for (const QVariantList& row : rows.rows) {
        const Holder h = Holder::fromRow(row);
        list << QStringList{QString::number(h.kind), h.owner, h.description, h.user, h.process.machine,
                            QString::number(h.process.pid), momentText(h.takenMs), momentText(h.heartbeatMs),
                            p_IsStale(h, now) ? QStringLiteral("foreldet") : QStringLiteral("aktiv")};
    }
    return list;
}

} // namespace host::qelSyncLib
