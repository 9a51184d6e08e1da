#include "component/save/CountLock.h"

#include "component/common/Ui.h"
#include "component/common/frmBuzy.h"
#include "host/core/Error.h"
#include "host/sync/qelSync.h"

namespace component {

const QString CountLock::PauseCaption = QStringLiteral("Pause - Avventer lageroperasjoner (ordre/faktura/bestilling)");

bool CountLock::IsPostingActive() { return m_sync.IsLockActive(PostingLock); }

void CountLock::Activate(const QString& description)
{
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
    if (!IsPostingActive())
        return;
    progress.setCaption(PauseCaption);
    ui.processEvents();
    DeActivate();
    AwaitRelease(PostingLock, limitMs);
    Activate(description);
    progress.setCaption(caption);
}

CountLockHold::CountLockHold(CountLock lock, const QString& description, ErrorSink onError)
    : m_lock(lock), m_onError(std::move(onError))
{
    m_lock.Activate(description);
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
    m_held = false;
    m_lock.DeActivate();
}

bool CountLock::IsCheckLine(int line, int firstLine) { return line <= 0 || line == firstLine || line % 30 == 0; }

} // namespace component
