#include "component/zerocount/ZeroCount.h"

#include "component/common/Ui.h"
#include "component/sheet/SheetContext.h"
#include "component/zerocount/ZeroCountRun.h"
#include "component/zerocount/frmNullTelling_2.h"

namespace component {

std::optional<ZeroCountChoice> AskZeroCountChoice(SheetContext& sheet)
{
    // OK closes the dialog only on a choice the sheet can build its statement from.
    frmNullTelling_2 dialog(sheet.ui(), [&sheet](const ZeroCountChoice& choice) { ZeroCountRun(sheet).statement(choice); });
    dialog.setUs(sheet.us());
    sheet.ui().showModal(dialog, &sheet.form());
    if (dialog.m_Cancel)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace component
