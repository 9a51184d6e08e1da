#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace host {
class Clock;
class Session;
class SessionDb;
} // namespace host

namespace component {

// The host's order of day, month and year in date texts.
enum class DateOrder { Dmy, Mdy, Ydm, Ymd };

// "dmy", "mdy", "ydm", "ymd" in any case; anything else is dmy.
DateOrder dateOrderOf(const QString& text);

// Our reading of a date value or text: dd.mm.yyyy style texts with "/", "." or
// "-" between the parts, read in the given order (a four-digit first part is
// always the year), two-digit years 00-29 as 20xx and 30-99 as 19xx, day and
// month alone taken in the current year (refused when currentYear is 0), an
// optional "hh:mm[:ss]" after a blank. Anything else ("abc", "123",
// "31.02.2024") is no date.
std::optional<QDateTime> readDate(const QVariant& value, DateOrder order, int currentYear);

// A typed date ("5", "0605", "060524", "6-5-2024", "6.5") or a date value as a
// full date text in the session's order ("dd.mm.yyyy", "mm.dd.yyyy",
// "yyyy.dd.mm", "yyyy.mm.dd"); the fallback when no date results. Without a
// session the order is dmy. Month and year 0 mean the current ones, taken
// from the clock given, else the session's, else the system's.
QVariant FormatDateText(const QVariant& value, int defaultMonth, int defaultYear, const QVariant& fallback,
                        const host::Session* session, const host::Clock* clock = nullptr);

// A date the user typed for a count (the count date, a zero count's
// period) as FormatDateText reads it in the session's order; none when the
// text is no date or lies before FirstCountYear (a year typed short, as in
// "01.01.0024", is a typo, not a count of the year 24).
constexpr int FirstCountYear = 1900;
std::optional<QDate> ReadCountDate(const QString& text, const host::Session& us);

// The date-time text the company database expects: "dd/mm/yyyy hh:mm:ss",
// or "mm/dd/yyyy hh:mm:ss" between "#" for a file database (".mdb" in the
// connection string), between "'" otherwise, unless withoutDelimiters. Date
// texts are read in dateOrder (the session's Textdateformat; empty is dmy).
// Empty when neither the value nor the fallback is a date.
QString DbDateLiteral(const QVariant& value, const QVariant& fallback, const QString& connectionString,
                      bool withoutDelimiters, const QString& dateOrder = QString());
// The same with the session's connection; empty without one.
QString DbDateLiteral(const QVariant& value, const QVariant& fallback, const host::SessionDb* connection,
                      bool withoutDelimiters, const QString& dateOrder = QString());

// A date text as a date (QDateTime), or a bare day number completed with the
// month and year of the last date completed (else the current ones); the
// fallback when no date results.
QVariant CompleteDate(const QVariant& value, const QVariant& fallback, const host::Clock& clock);
// The last date CompleteDate produced, "dd.mm.yyyy"; empty at start.
QString LastDateText();
void ResetLastDateText();

} // namespace component
