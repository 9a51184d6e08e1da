#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/save/CountSave.h"
#include "component/save/ReviewedSave.h"

namespace component {

void frmCount::Save() { CountSave(*this).Run(); }

bool frmCount::p_SettleUnsavedChanges(const QString& routine)
{
    if (!m_IsDirty)
        return true;
    const MsgAnswer answer = ui().MsgBox(GetMessage(QStringLiteral("ask_save"), m_Messages), MsgButtons::YesNoCancel,
                                         MsgIcon::Question, GetMessage(QStringLiteral("ask_caption"), m_Messages));
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::Yes) {
        // The same review as "Lagre"; going back from it keeps the sheet.
        // The user wanted these lines kept: a save that failed leaves them.
        return SaveAfterReview(*this) && m_error.isEmpty();
    }
    // The user declined these changes: nothing asks about them again.
    m_IsDirty = false;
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
    if (!p_SettleUnsavedChanges(QStringLiteral("frmCount.p_Clean")))
        return;
    m_IsDirty = false;
    m_IsBulkLoading = false;
    m_CreatedLocations.Clear();
    m_Lines.clear();
    lcReg().setRows(1);
    p_RefreshSheet();
}

void frmCount::p_ShowError(const QString& routine, const QString& description, bool descriptionOnly)
{
    ui().MsgBox(descriptionOnly ? description : routine + QStringLiteral(" error : ") + description, MsgButtons::OK,
                MsgIcon::Critical, GetMessageOr(m_Messages, QStringLiteral("msg_err_title"), QStringLiteral("Advarsel")));
}

} // namespace component
