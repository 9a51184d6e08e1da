#include "component/filter/FilterChoice.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/frmCount.h"

namespace component {

std::optional<FilterChoice> AskFilterChoice(frmCount& sheet)
{
    // The filter dialog is not part of this version: the user is told so.
    sheet.ui().MsgBox(QStringLiteral("Denne funksjonen er ikke tilgjengelig i denne versjonen."), MsgButtons::OK,
                      MsgIcon::Information, GetMessage(QStringLiteral("form_caption"), sheet.messages()));
    return std::nullopt;
}

} // namespace component
