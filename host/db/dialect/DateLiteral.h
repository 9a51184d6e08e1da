#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace host::db::dialect {

// A date or date-time text as the host's server reads it under its date
// order ("dmy", "mdy", "ymd", "ydm"): "06.05.2024", "6/5/2024 14:05:09",
// "06-05-24", "2024-05-06 14:05", "20240506", and a trailing blank. A
// four-digit first part is the year (then month before day unless the order
// is ydm). Two-digit years 00-49 are 20xx. Empty when it is not a valid date.
std::optional<QDateTime> parseDateLiteral(QStringView text, const QString& dateOrder);

} // namespace host::db::dialect
