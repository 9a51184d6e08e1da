/*
 * Implements frmCount's save, its handling of unsaved lines, and its side of the system lock. Save
 * hands the whole window to CountSave. p_Clean clears the sheet only after p_SettleUnsavedChanges
 * lets the lines go. The lock methods each call p_InitSystemLock first and then work through a
 * short-lived CountLock built from the window's one sync object and owner id.
 */
#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/save/CountLock.h"
#include "component/save/CountSave.h"
#include "host/session/Session.h"
#include "host/sync/qelSync.h"

namespace component {

void frmCount::Save() { CountSave(*this).Run(); }

// The save mark column lies one past the layout's row count.
int frmCount::p_SaveMarkColumn() const { return m_ListLayout.RowCount() + 1; }

// Returns true when the caller may drop the lines: when nothing changed, after a save that left no
// error, or when the user chose not to save.
bool frmCount::p_SettleUnsavedChanges(const QString& routine)
{
    if (!m_IsDirty)
        return true;
    const MsgAnswer answer = ui().MsgBox(GetMessage(QStringLiteral("ask_save"), m_Messages), MsgButtons::YesNoCancel,
                                         MsgIcon::Question, GetMessage(QStringLiteral("ask_caption"), m_Messages));
    // Cancel keeps the sheet and its lines as they are.
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::Yes) {
        Save();
        // The user wanted these lines kept: a save that failed leaves them.
        return m_error.isEmpty();
    }
    try {
        p_DeleteCreatedLocations(0);
    } catch (const std::exception& e) {
        // A location a stock position uses stays; the lines are still dropped.
        p_LogError(routine, e);
    }
    return true;
}

void frmCount::p_Clean()
{
    // Nothing is cleared unless the unsaved lines were settled.
    if (!p_SettleUnsavedChanges(QStringLiteral("frmCount.p_Clean")))
        return;
    m_IsDirty = false;
    m_IsBulkLoading = false;
    m_CreatedLocations.Clear();
    m_SheetData.Clear();
    // One grid row with no data, as HoldOverSave's RowCount + 1 gives for an empty sheet.
    lcReg().setRows(1);
    p_RefreshSheet();
}

void frmCount::p_ShowError(const QString& routine, const QString& description, bool descriptionOnly)
{
    // With descriptionOnly the message is the bare description; otherwise it reads "routine error
    // : description". The title falls back to a fixed text when the message is missing.
    ui().MsgBox(descriptionOnly ? description : routine + QStringLiteral(" error : ") + description, MsgButtons::OK,
                MsgIcon::Critical, GetMessageOr(m_Messages, QStringLiteral("msg_err_title"), QStringLiteral("Advarsel")));
}

void frmCount::p_InitSystemLock()
{
    // The sync object and owner id are made once per window and reused by every lock call below.
    if (m_Sync)
        return;
    m_Sync = m_us->create<host::qelSyncLib::qelSync>(QStringLiteral("qelSyncLib.qelSync"));
    m_Sync->SilentMode = true;
    m_Sync->Setup(*m_us);
    m_SyncOwner = m_Sync->GetNewGUID();
}

bool frmCount::p_IsOrderLockActive()
{
    p_InitSystemLock();
    return CountLock(*m_Sync, m_SyncOwner).IsPostingActive();
}

void frmCount::p_ActivateCountLock(const QString& description)
{
    p_InitSystemLock();
    CountLock(*m_Sync, m_SyncOwner).Activate(description);
}

void frmCount::p_DeActivateCountLock()
{
    p_InitSystemLock();
    CountLock(*m_Sync, m_SyncOwner).DeActivate();
}

void frmCount::p_AwaitOrderLockRelease(qint32 kind, qint64 limitMs)
{
    p_InitSystemLock();
    CountLock(*m_Sync, m_SyncOwner).AwaitRelease(kind, limitMs);
}

void frmCount::p_CheckLockPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                                int firstLine)
{
    // Only check lines go on to create the library and pause.
    if (!CountLock::IsCheckLine(line, firstLine))
        return;
    p_InitSystemLock();
    CountLock(*m_Sync, m_SyncOwner).Pause(ui(), progress, description, caption, m_LockWaitLimit);
}

} // namespace component
