/*
 * Reads and writes a row's cell by field name, finding that field's column in row 1 of the table;
 * an unknown field gives empty text, or leaves the table unchanged when writing.
 */
#include "component/import/trec.h"

namespace component {

QString GetRecordValue(const QString& field, int row, const host::text::TextTable& table)
{
    const int col = table.FindColumn(field, 1, 1);
    return col > 0 ? table.TextArray(col, row) : QString();
}

void SetRecordValue(const QString& field, int row, host::text::TextTable& table, const QString& text)
{
    const int col = table.FindColumn(field, 1, 1);
    if (col > 0)
        table.SetTextArray(col, row, text);
}

} // namespace component
