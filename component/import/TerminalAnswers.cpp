/*
 * Builds the window's answers for the hand-terminal import: a Yes/No/Cancel question about
 * repeated counts, and the storage choice of ChooseTerminalStorage, packed into a TerminalAnswers.
 */
#include "component/import/TerminalAnswers.h"

#include "component/common/SubMini.h"
#include "component/import/HandTerminalImport.h"
#include "component/sheet/SheetContext.h"

namespace component {

MsgAnswer AskDuplicateCounts(SheetContext& sheet)
{
    // The text and the title come from the sheet's messages when present there, else from the
    // fallbacks given here.
    return sheet.ui().MsgBox(
        GetMessageOr(sheet.messages(), QStringLiteral("duplicate_articles"),
                     QString::fromUtf8("Samme varenummer ble funnet flere steder i tellingen!\\n\\nVil du slå dem "
                                       "sammen (Ja), eller vil du kun bruke siste talte (Nei) ?")),
        MsgButtons::YesNoCancel, MsgIcon::Critical,
        GetMessageOr(sheet.messages(), QStringLiteral("duplicate_articles_title"), QStringLiteral("Duplikater i telling!")));
}

TerminalAnswers TerminalAnswers::askUser()
{
    // ChooseTerminalStorage runs only when the import calls storage, not when the answers are
    // built.
    return {AskDuplicateCounts, [](SheetContext& sheet) { return ChooseTerminalStorage(sheet); }};
}

} // namespace component
