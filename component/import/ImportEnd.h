#pragma once
#include "component/import/ImportLog.h"

#include <exception>

namespace component {

class SheetContext;

// The end that the count-file and the hand-terminal import share, so that
// both leave the sheet, the log and the user's view the same way.

// A finished import: the line count shown; when rows were rejected, the log
// written, opened and kept as the sheet's log file, else discarded.
void FinishImport(SheetContext& sheet, ImportLog& log, int rowsRead);

// A failed import: the error kept as the sheet's last error and shown under
// the caption, the log discarded, the grid redrawn with its line count.
// What was taken before the failure, marked failed.
ImportOutcome FailImport(SheetContext& sheet, ImportLog& log, int rowsRead, const std::exception& error,
                         const QString& caption);

// Tells the user what an import took: "9 av 13 linjer lest inn, 4 avvist".
void ShowImportOutcome(SheetContext& sheet, const ImportOutcome& outcome);

} // namespace component
