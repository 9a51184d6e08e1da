#pragma once
#include <QString>
#include <memory>

namespace component {

class SheetContext;
class Worksheet;
class cExcel;

// The spreadsheet export: the sheet's lines as the grid shows them, in a
// new workbook in the export folder, opened with the user's spreadsheet
// program.
class SheetExport {
public:
    explicit SheetExport(SheetContext& sheet);
    ~SheetExport();

    // The command "export".
    void run();
    // A new export to the path (claimed already) whose worksheet this sheet fills.
    cExcel& newExport(const QString& path);
    // Fills the export's worksheet: title, status, column titles, one row per line.
    void fill(Worksheet& w);

private:
    SheetContext& m_sheet;
    // The last export.
    std::unique_ptr<cExcel> m_excel;
};

} // namespace component
