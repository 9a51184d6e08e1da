#include "component/zerocount/ZeroCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/frmCount.h"

namespace component {

std::optional<ZeroCountChoice> AskZeroCountChoice(frmCount& sheet)
{
    sheet.ui().MsgBox(QStringLiteral("Denne funksjonen er ikke tilgjengelig i denne versjonen."), MsgButtons::OK,
                      MsgIcon::Information, GetMessage(QStringLiteral("form_caption"), sheet.messages()));
    return std::nullopt;
}

} // namespace component
