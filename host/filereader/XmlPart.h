#pragma once
#include <QString>
#include <QXmlStreamReader>

namespace host::filereader {

class CellTable;

// Throws host::Error when reading a part of a spreadsheet failed: its
// stream (too large, damaged) or its XML.
void checkXmlPart(const QXmlStreamReader& xml, const QString& name);
// Adds a row, or throws past a spreadsheet's last row.
void addRow(CellTable& table);
// Adds a cell of text already in the table, or throws when the table is full.
void addCell(CellTable& table, qsizetype column, qsizetype start, qsizetype length);
// Adds the text as the cell of that column, or throws when the table is full.
void addTextCell(CellTable& table, qsizetype column, QStringView text);

} // namespace host::filereader
