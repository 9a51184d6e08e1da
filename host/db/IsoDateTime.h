#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace host::db {

// Datetimes as the SQLite company stores them: "YYYY-MM-DD HH:MM:SS".
QString isoDateTimeText(const QDateTime& moment);
// Reads "YYYY-MM-DD[ HH:MM[:SS[.fff]]]" (also with 'T'); invalid otherwise.
QDateTime parseIsoDateTime(QByteArrayView utf8);
QDateTime parseIsoDateTime(QStringView text);

} // namespace host::db
