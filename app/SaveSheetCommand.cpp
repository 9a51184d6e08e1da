#include "app/Commands.h"
#include "app/ConsoleSheet.h"
#include "app/SaveInterrupt.h"
#include "app/SheetCommand.h"

#include "component/sheet/frmCount.h"

#include <QTextStream>

namespace {

// Saves the sheet that a cut-off save left in the user's settings, as the
// window would at its next start: the operator's way to finish a save
// without opening the window (and the crash tests' second program).
int runSaveSheet(const app::Arguments& args)
{
    app::ConsoleSheet console(args.company());
    component::frmCount& sheet = console.sheet();
    const int lines = sheet.lines().RowCount();
    QTextStream(stdout) << "Lagret telleark: " << lines << " linjer" << Qt::endl;
    if (lines == 0)
        return 0;
    app::printCountMoment(sheet);
    app::saveTellingWhereCtrlCStopped(sheet);
    // The stored copy follows the sheet: what a failed save did not post
    // stays, what was posted marked, for the next savesheet to finish.
    sheet.p_StoreSheet();
    return sheet.lastError().isEmpty() ? 0 : 1; // the sheet said why
}

const app::CommandRegistrar saveSheetCommand({
    QStringLiteral("savesheet"),
    QStringLiteral("Lagrer tellearket en avbrutt lagring etterlot, uten vindu"),
    {app::dbOption(), app::userOption()},
    {},
    {},
    runSaveSheet,
});

} // namespace
