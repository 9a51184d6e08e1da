/*
 * Keeps a count-sheet run in step with the host's system locks through one shared qelSync object:
 * the stock-count lock a save or import holds, the posting lock held by order and invoice posting,
 * and a resume claim. ActivateInTurn polls until it can take the stock-count lock while no resume
 * claim exists. Pause lets go of that lock while posting holds its own, then takes it back under
 * the claim, so that waiting runs yield to it. CountLockHold takes the lock in its constructor and
 * lets it go in release() or its destructor.
 */
#include "component/save/CountLock.h"

#include "component/common/Ui.h"
#include "component/common/frmBuzy.h"
#include "host/core/Error.h"
#include "host/core/Interruption.h"
#include "host/sync/qelSync.h"

#include <QElapsedTimer>
#include <QThread>

namespace component {

const QString CountLock::PauseCaption = QStringLiteral("Pause - Avventer lageroperasjoner (ordre/faktura/bestilling)");
const QString CountLock::CancelledText = QStringLiteral("Avbrutt mens den ventet på en annen lagring av varetelling");

namespace {
// How often a run waiting its turn looks again, and how long a run back from
// a pause gives a waiting run to let go of what it took.
constexpr unsigned long LookAgainMs = 200;
constexpr qint64 ResumeWithinMs = 10000;
} // namespace

bool CountLock::IsPostingActive() { return m_sync.IsLockActive(PostingLock); }

void CountLock::Activate(const QString& description)
{
    // A false return becomes an exception carrying the sync's own error text; p_TryActivate is the
    // variant that only reports success.
    if (!m_sync.ActivateLock(StockCountLock, m_owner, description))
        throw host::Error(QStringLiteral("Feil oppstod ved opprettelse av systemlås på varetelling: ") + m_sync.m_error());
}

void CountLock::DeActivate()
{
    if (!m_sync.DeActivateLock(StockCountLock, m_owner))
        throw host::Error(
            QStringLiteral("Klarte ikke å fjerne systemlås for varetelling, låsen kan fjernes manuelt i netsync. ")
            + m_sync.m_error());
}

void CountLock::AwaitRelease(qint32 kind, qint64 limitMs)
{
    if (!m_sync.AwaitLockRelease(kind, limitMs))
        throw host::Error(QStringLiteral("Timeout ved venting (kø) på lagring av ordre/faktura. Operasjon avbrutt\r\n\r\n"
                                         "Om ingen lagring av ordre/faktura er aktiv kan låsen fjernes manuelt i "
                                         "nettsynkronisering-listen"));
}

void CountLock::Pause(Ui& ui, frmBuzy& progress, const QString& description, const QString& caption, qint64 limitMs)
{
    // Without an active posting lock the run keeps both its lock and its caption.
    if (!IsPostingActive())
        return;
    progress.setCaption(PauseCaption);
    ui.processEvents();
    // Claimed before the lock is let go, so no waiting run can slip in.
    const bool claimed = m_sync.ActivateLock(ResumeClaim, m_owner, description);
    try {
        DeActivate();
        AwaitRelease(PostingLock, limitMs);
        if (claimed)
            p_Resume(description);
        else
            Activate(description);
    } catch (...) {
        // The claim is given up on every failure, so that waiting runs are not held off; the
        // caption stays on the pause text.
        if (claimed)
            m_sync.DeActivateLock(ResumeClaim, m_owner);
        throw;
    }
    if (claimed)
        m_sync.DeActivateLock(ResumeClaim, m_owner);
    progress.setCaption(caption);
}

void CountLock::p_Resume(const QString& description)
{
    if (p_TryActivate(description))
        return;
    // A waiting run that took the lock meanwhile sees the claim and lets go. The result of this
    // wait is ignored, and Activate raises if the lock is still taken after it.
    m_sync.AwaitLockRelease(StockCountLock, ResumeWithinMs);
    Activate(description);
}

bool CountLock::p_TryActivate(const QString& description)
{
    return m_sync.ActivateLock(StockCountLock, m_owner, description);
}

// True while any run holds the claim; the owner is not compared.
bool CountLock::p_ClaimedByAnother() { return m_sync.IsLockActive(ResumeClaim); }

QString CountLock::p_WaitCaption()
{
    const host::text::Array2D locks = m_sync.GetLockList();
    // Row 0 is skipped. In each later row, column 0 is the lock kind, column 2 the description,
    // and columns 3 and 4 fill the rest of the caption.
    for (qsizetype row = 1; row < locks.size(); ++row) {
        const QStringList& lock = locks.at(row);
        const qint32 kind = lock.value(0).toInt();
        if (kind != StockCountLock && kind != ResumeClaim)
            continue;
        const QString run = lock.value(2).trimmed().isEmpty() ? QStringLiteral("lagringen")
                                                                : QStringLiteral("«%1»").arg(lock.value(2).trimmed());
        return QStringLiteral("Venter på %1 til %2 på %3").arg(run, lock.value(3), lock.value(4));
    }
    return QStringLiteral("Venter på en annen lagring av varetelling");
}

void CountLock::ActivateInTurn(Ui& ui, frmBuzy& progress, const QString& description, const QString& caption,
                               qint64 limitMs)
{
    QElapsedTimer waited;
    waited.start();
    bool waiting = false;
    for (;;) {
        // The claim is checked both before and after taking the lock. A paused run may claim in
        // between, and this run then hands the lock straight back and waits again.
        if (!p_ClaimedByAnother() && p_TryActivate(description)) {
            // A run back from its pause goes first.
            if (!p_ClaimedByAnother())
                break;
            DeActivate();
        }
        // limitMs counts from the first look, not per pass: with WaitLimit 300000 and 200 ms
        // sleeps, that is roughly 1500 looks.
        if (waited.elapsed() > limitMs) {
            const QString holder = m_sync.m_error().isEmpty() ? p_WaitCaption() : m_sync.m_error();
            throw host::Error(QStringLiteral("Feil oppstod ved opprettelse av systemlås på varetelling: ") + holder);
        }
        progress.setCaption(p_WaitCaption());
        progress.setCancellable(true);
        waiting = true;
        ui.processEvents();
        host::interruption::check();
        if (progress.IsCancelled()) {
            progress.setCancellable(false);
            throw host::Error(CancelledText);
        }
        QThread::msleep(LookAgainMs);
    }
    // Only a run that actually waited changed the caption and the Cancel button, so only such a
    // run restores them.
    if (waiting) {
        progress.setCancellable(false);
        progress.setCaption(caption);
    }
}

CountLockHold::CountLockHold(CountLock lock, const QString& description, ErrorSink onError)
    : CountLockHold(lock, [&description](CountLock& l) { l.Activate(description); }, std::move(onError))
{
}

CountLockHold::CountLockHold(CountLock lock, const std::function<void(CountLock&)>& take, ErrorSink onError)
    : m_lock(lock), m_onError(std::move(onError))
{
    take(m_lock);
    m_held = true;
}

CountLockHold::~CountLockHold()
{
    if (!m_held)
        return;
    try {
        m_lock.DeActivate();
    } catch (const std::exception& e) {
        if (m_onError)
            m_onError(e);
    }
}

void CountLockHold::release()
{
    // Cleared before DeActivate, so that the destructor does not try again after a release that
    // raised.
    m_held = false;
    m_lock.DeActivate();
}

bool CountLock::IsCheckLine(int line, int firstLine) { return line <= 0 || line == firstLine || line % 30 == 0; }

} // namespace component
