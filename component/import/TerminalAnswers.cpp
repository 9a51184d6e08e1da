#include "component/import/TerminalAnswers.h"

#include "component/common/SubMini.h"
#include "component/sheet/frmCount.h"

namespace component {

MsgAnswer AskDuplicateCounts(frmCount& sheet)
{
    return sheet.ui().MsgBox(
        GetMessageOr(sheet.messages(), QStringLiteral("duplicate_articles"),
                     QString::fromUtf8("Samme varenummer ble funnet flere steder i tellingen!\\n\\nVil du slå dem "
                                       "sammen (Ja), eller vil du kun bruke siste talte (Nei) ?")),
        MsgButtons::YesNoCancel, MsgIcon::Critical,
        GetMessageOr(sheet.messages(), QStringLiteral("duplicate_articles_title"), QStringLiteral("Duplikater i telling!")));
}

TerminalAnswers TerminalAnswers::askUser()
{
    return {AskDuplicateCounts, [](frmCount& sheet) { return sheet.p_ChooseTerminalStorage(); }};
}

} // namespace component
