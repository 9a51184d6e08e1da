#pragma once
#include <QString>

namespace host::filereader {

class CellTable;
class ZipArchive;

// The first sheet of a spreadsheet into the table. Each throws host::Error
// (Norwegian) for a damaged or oversized file.
void readXlsx(const ZipArchive& zip, CellTable& table);
void readOds(const ZipArchive& zip, CellTable& table);
// Old Excel 97-2003 files, through libfreexl.
void readXls(const QString& path, CellTable& table);

} // namespace host::filereader
