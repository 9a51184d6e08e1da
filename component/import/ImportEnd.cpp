/*
 * Gives the count-file and the hand-terminal import one shared ending: FinishImport for a run that
 * got through, FailImport for one that threw, and ShowImportOutcome to report the result. They
 * work only through the SheetContext and the ImportLog, and FailImport hands back the
 * ImportOutcome that ShowImportOutcome later reads.
 */
#include "component/import/ImportEnd.h"

#include "component/common/Grid.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "component/sheet/SheetContext.h"
#include "host/core/Error.h"
#include "host/ui/MenuService.h"

namespace component {

void FinishImport(SheetContext& sheet, ImportLog& log, int rowsRead)
{
    sheet.p_ShowLineCount();
    // The log file is written only when a row was rejected and Open gave it a path; when Open
    // failed the path is empty, and the rejections live on only in the outcome's entries.
    if (log.RejectedCount() > 0 && !log.path().isEmpty()) {
        log.Write(rowsRead);
        ImportLog::Show(sheet.ui(), log.path());
        // The written log becomes the sheet's temp file, so it is not discarded with the ImportLog
        // object.
        sheet.setTempFile(log.path());
    } else {
        // Nothing to show: an empty log would only be left behind.
        log.Discard();
    }
}

ImportOutcome FailImport(SheetContext& sheet, ImportLog& log, int rowsRead, const std::exception& error,
                         const QString& caption)
{
    sheet.setLastError(host::describe(error));
    sheet.ui().MsgBox(sheet.lastError(), MsgButtons::OK, MsgIcon::Critical, caption);
    log.Discard();
    NormalPointer(sheet.ui());
    // Outcome is taken after Discard has cleared the path, so a failed import's outcome always has
    // an empty logPath; its rejected entries still come from memory.
    ImportOutcome outcome = log.Outcome(rowsRead);
    outcome.failed = true;
    sheet.lcReg().Refresh();
    sheet.p_ShowLineCount();
    return outcome;
}

void ShowImportOutcome(SheetContext& sheet, const ImportOutcome& outcome)
{
    // A failed or empty import has said why already.
    if (outcome.failed || outcome.received == 0)
        return;
    const QString summary = outcome.Summary();
    if (sheet.menuService())
        sheet.menuService()->SetPanelText(1, summary);
    sheet.ui().MsgBox(summary + QLatin1Char('.'), MsgButtons::OK, MsgIcon::Information,
                GetMessage(QStringLiteral("form_caption"), sheet.messages()));
}

} // namespace component
