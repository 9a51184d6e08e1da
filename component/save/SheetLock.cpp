/*
 * Gives the sheet one lock library object and one owner id, both made on first need. countLock
 * wraps them in a fresh CountLock on each call, so every lock made here acts for the same owner.
 * hold and holdInTurn take the count lock inside a CountLockHold, whose failure to let go is
 * logged under the given routine.
 */
#include "component/save/SheetLock.h"

#include "component/sheet/SheetContext.h"
#include "host/session/Session.h"
#include "host/sync/qelSync.h"

namespace component {

SheetLock::SheetLock(SheetContext& sheet) : m_sheet(sheet) {}

SheetLock::~SheetLock() = default;

void SheetLock::init()
{
    // Only the first call creates the library and the owner id; later calls reuse them.
    if (m_sync)
        return;
    m_sync = m_sheet.us()->create<host::qelSyncLib::qelSync>(QStringLiteral("qelSyncLib.qelSync"));
    m_sync->SilentMode = true;
    m_sync->Setup(*m_sheet.us());
    m_owner = m_sync->GetNewGUID();
}

CountLock SheetLock::countLock()
{
    init();
    return CountLock(*m_sync, m_owner);
}

std::unique_ptr<CountLockHold> SheetLock::hold(const QString& description, const QString& routine)
{
    // The callback captures this, so the hold must not outlive this SheetLock.
    return std::make_unique<CountLockHold>(countLock(), description, [this, routine](const std::exception& e) {
        m_sheet.p_LogError(routine, e);
    });
}

std::unique_ptr<CountLockHold> SheetLock::holdInTurn(frmBuzy& progress, const QString& description,
                                                     const QString& caption, const QString& routine)
{
    return std::make_unique<CountLockHold>(
        countLock(),
        [&](CountLock& lock) { lock.ActivateInTurn(m_sheet.ui(), progress, description, caption, m_waitLimit); },
        [this, routine](const std::exception& e) { m_sheet.p_LogError(routine, e); });
}

void SheetLock::checkPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                           int firstLine)
{
    // Lines that are not check lines return before init, so they never create the library.
    if (!CountLock::IsCheckLine(line, firstLine))
        return;
    countLock().Pause(m_sheet.ui(), progress, description, caption, m_waitLimit);
}

} // namespace component
