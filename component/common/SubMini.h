#pragma once
#include "host/core/Amount.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace host::text {
class TextTable;
}

namespace component {

using host::text::TextTable;

// Table look-ups by column name (row 1) and key; never raise, an empty text
// or 0 when a column or key is missing.
QString LookupValue(const QString& keyColumn, const QString& key, const QString& valueColumn, const TextTable& table);
int FindKeyRow(const QString& keyColumn, const QString& key, const TextTable& table);
QString GetColumnValue(const QString& column, int row, const TextTable& table);

// The "label" of the message "name" in a latData table, "\n" as character 13.
QString GetMessage(const QString& key, const TextTable& messages);
// GetMessage, else the default (also with "\n" as character 13); then "%1"
// and "%2" replaced by p1 and p2 when those are not empty.
QString GetMessageOr(const TextTable& messages, const QString& key, const QString& defaultText,
                     const QString& p1 = QString(), const QString& p2 = QString());

// Conversions that never raise: 0 for anything that is not a number.
host::Amount ToAmount(const QVariant& value);
qint32 ToLong(const QVariant& value);
// The value as a date-time (day-first texts that carry their year), else
// the fallback as one; invalid when neither is a date.
QDateTime ToDateOr(const QVariant& value, const QVariant& fallback);

template <class T> T MaxOf(const T& a, const T& b) { return a >= b ? a : b; }

// The n-th field (from 1) of the text split at the separator; the default
// when that field is empty or missing.
QString GetField(const QString& text, const QString& defaultValue, int n, const QString& separator);

// False for a blank path; True when the file's modification time can be read.
bool FileExists(const QString& path);

} // namespace component
