#pragma once
#include <QString>
#include <QVariant>

namespace host::db {

// A database value as the host's text: numbers in the system's number
// format, dates in the host's date order ("dd.mm.yyyy", with the time of day
// unless it is midnight), NULL as an empty text.
QString valueText(const QVariant& value, const QString& dateOrder = QStringLiteral("dmy"));
QString dateDisplayPattern(const QString& dateOrder);

} // namespace host::db
