#include "component/zerocount/ZeroCount.h"

#include "component/common/Ui.h"
#include "component/sheet/frmCount.h"
#include "component/zerocount/frmNullTelling_2.h"

namespace component {

std::optional<ZeroCountChoice> AskZeroCountChoice(frmCount& sheet)
{
    // OK closes the dialog only on a choice the sheet can build its statement from.
    frmNullTelling_2 dialog(sheet.ui(), [&sheet](const ZeroCountChoice& choice) { sheet.p_ZeroCountStatement(choice); });
    dialog.setUs(sheet.us());
    sheet.ui().showModal(dialog, &sheet);
    if (dialog.m_Cancel)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace component
