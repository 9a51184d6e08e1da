#pragma once
#include "component/import/ImportLog.h"

namespace component {

class FileReader;
class SheetContext;

// The count-file import: a file chosen and its read settings asked, then a
// line per data row after the sheet's lines, under the stock-count lock;
// the rejected rows are logged and the log opened.
class CountFileImport {
public:
    explicit CountFileImport(SheetContext& sheet) : m_sheet(sheet) {}

    // The command "read": unsaved changes settled, a count file chosen, its
    // read settings asked (frmRead), then the import.
    void readCountFile();
    // The reader's rows into the sheet.
    ImportOutcome import(FileReader& reader);

private:
    SheetContext& m_sheet;
};

} // namespace component
