#pragma once
#include "host/core/Amount.h"
#include "host/db/Database.h"
#include "host/text/Array2D.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace host {
class Session;
}

// Small pieces the stock libraries share: turning results into the host's
// two-dimensional lists, reading count moments, writing datetime literals.
namespace host::stock {

// Field names in row 0, then one row per record, every value as the host's text.
text::Array2D toArray2D(const db::Rows& rows, const QString& dateOrder);

// A count moment as the count sheet hands it over: its own date text
// ("06.05.2024 23:59:00", dots, in the session's date order, time optional)
// or a database date-time text ("06/05/2024 14:05:09", slashes; month first
// on a file database). ISO texts are read too. Empty when it is no moment.
std::optional<QDateTime> parseMoment(const QString& text, Session& us);

// A datetime literal in the host dialect for the session's date order.
QString datetimeLiteral(const QDateTime& moment, Session& us);

// An id that arrived as an amount: whole and within 32 bits, else empty.
std::optional<qint32> wholeId(const Amount& value);

// "'10','11', '111'" -> {"10", "11", "111"}; bare codes are taken too.
// Throws host::Error when the text is not such a list.
QStringList parseCodeList(const QString& text);

// The first value of the first row as an amount, 0 when there is none.
Amount firstAmount(const db::Rows& rows);

} // namespace host::stock
