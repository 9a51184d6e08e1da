#pragma once
#include "host/text/TextTable.h"

#include <QString>

namespace component {

// Records of a table whose row 1 names the fields (the hand terminal's
// received table).

// The cell of the field's column in the row; empty when no column has that name.
QString GetRecordValue(const QString& field, int row, const host::text::TextTable& table);
// Sets that cell when the field's column exists.
void SetRecordValue(const QString& field, int row, host::text::TextTable& table, const QString& text);

} // namespace component
