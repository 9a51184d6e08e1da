/*
 * Runs the count save. Only when Ctrl-C stopped it and lines remain, it counts the rows marked as
 * posted and tells the user how to finish the rest.
 */
#include "app/SaveInterrupt.h"

#include "component/save/PostingMarks.h"
#include "component/save/CountSave.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Interruption.h"

#include <QTextStream>

namespace app {

void saveTellingWhereCtrlCStopped(component::SheetContext& sheet)
{
    component::CountSave(sheet).Run();
    component::SheetLines& lines = sheet.lines();
    if (!host::interruption::stopped() || lines.RowCount() == 0)
        return;
    const component::PostingMarks marks(lines, lines.saveMarkColumn());
    int posted = 0;
    // Rows are 1-based up to RowCount. Each row adds 0 or 1, judged from its stock id and count
    // cells against the save-mark column.
    for (int row = 1; row <= lines.RowCount(); ++row)
        posted += marks.IsPosted(row, lines.cell(row, component::SheetLines::StockIdColumn), lines.cell(row, lines.col().count));
    QTextStream(stdout) << "Lagringen ble avbrutt: " << posted
                        << " linjer var bokført. Kjør «storagecount savesheet» for å lagre resten." << Qt::endl;
}

} // namespace app
