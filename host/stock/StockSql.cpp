/*
 * Helpers for the stock library's SQL: turning result rows into a text grid, reading typed moments
 * into QDateTime, writing a moment as a datetime literal, narrowing an Amount to an id, parsing
 * quoted code lists and reading a first scalar. Moment parsing splits the text at its first space
 * or T, reads the time by hand and picks the date order from the separator and, for slashes, from
 * the session's connection.
 */
#include "host/stock/StockSql.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"

#include <QRegularExpression>

namespace host::stock {

text::Array2D toArray2D(const db::Rows& rows, const QString& dateOrder)
{
    text::Array2D list;
    list.reserve(qsizetype(rows.rows.size()) + 1);
    // The first row is the column names; every value after it becomes text in the given date
    // order.
    list << rows.columns;
    for (const QVariantList& row : rows.rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QVariant& value : row)
            cells << db::valueText(value, dateOrder);
        list << cells;
    }
    return list;
}

namespace {

// Day, month and year positions of a date order such as "dmy".
std::optional<QDate> dateInOrder(const QStringList& parts, const QString& order)
{
    // order needs three letters among d, m and y; any other letter, a part that is not a number or
    // an impossible date gives nothing.
    if (parts.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
        switch (order.at(i).unicode()) {
        case 'd': day = value; break;
        case 'm': month = value; break;
        // Years of one or two digits fall in 1930 to 2029: "29" is 2029, "30" is 1930.
        case 'y': year = parts.at(i).size() <= 2 ? (value < 30 ? 2000 + value : 1900 + value) : value; break;
        default: return std::nullopt;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// "H:mm", "H:mm:ss" or "H:mm:ss.zzz", read by hand: this runs once per line
// of a recompute, where the platform's pattern parser dominated.
std::optional<QTime> timeOfDay(const QString& text)
{
    // No time part means midnight.
    if (text.isEmpty())
        return QTime(0, 0);
    int fields[4] = {0, 0, 0, 0};
    int field = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            // Hours, minutes and seconds take at most two digits, the fraction at most three.
            if (++digits > (field == 3 ? 3 : 2))
                return std::nullopt;
            fields[field] = fields[field] * 10 + (c.unicode() - '0');
        } else if ((c == QLatin1Char(':') && field < 2) || (c == QLatin1Char('.') && field == 2)) {
            // Only the hour may have a single digit; minutes and seconds need two, so "9:05"
            // passes and "9:5" fails.
            if (digits == 0 || (field > 0 && digits != 2))
                return std::nullopt;
            ++field;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // A bare number with no colon, a trailing separator or a short last field is refused.
    if (field == 0 || digits == 0 || (field < 3 && digits != 2))
        return std::nullopt;
    if (field == 3) {
        for (; digits < 3; ++digits)
            fields[3] *= 10; // ".5" is half a second
    }
    const QTime time(fields[0], fields[1], fields[2], fields[3]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> parseMoment(const QString& input, Session& us)
{
    QString text = input.trimmed();
    // A matched pair of # or ' around the text is removed, so "#2024-03-01#" reads as
    // "2024-03-01".
    if (text.size() >= 2 && (text.front() == QLatin1Char('#') || text.front() == QLatin1Char('\'')) && text.back() == text.front())
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty())
        return std::nullopt;

    static const QRegularExpression dateTimeBreak(QStringLiteral("[ T]"));
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$"));
    const qsizetype blank = text.indexOf(dateTimeBreak);
    const QString datePart = blank < 0 ? text : text.left(blank);
    // A space or T splits the date from the time; without one the time is midnight.
    const std::optional<QTime> time = timeOfDay(blank < 0 ? QString() : text.mid(blank + 1).trimmed());
    if (!time)
        return std::nullopt;

    std::optional<QDate> date;
    if (datePart.contains(QLatin1Char('/'))) {
        // A database date-time text: day first for the server, month first for a file database.
        const bool fileDatabase = us.db().connectionstring().contains(QLatin1String(".mdb"));
        // Example: "01/02/2024" is 1 February on the server and 2 January for a .mdb file
        // database.
        date = dateInOrder(datePart.split(QLatin1Char('/')), fileDatabase ? QStringLiteral("mdy") : QStringLiteral("dmy"));
    } else if (isoDate.match(datePart).hasMatch()) {
        date = dateInOrder(datePart.split(QLatin1Char('-')), QStringLiteral("ymd"));
    } else {
        static const QRegularExpression separators(QStringLiteral("[.\\-]"));
        // Other dates split at dots or hyphens in the session's own date order: "1.2.24" with
        // "dmy" gives 1 February 2024.
        date = dateInOrder(datePart.split(separators), us.Textdateformat().toLower());
    }
    if (!date)
        return std::nullopt;
    return QDateTime(*date, *time);
}

QString datetimeLiteral(const QDateTime& moment, Session& us)
{
    const QString text = moment.date().toString(db::dateDisplayPattern(us.Textdateformat())) + QLatin1Char(' ')
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
    // The date is shown in the session's date order pattern and the time as HH:mm:ss, quoted as
    // SQL text inside cast(... as datetime).
    return QStringLiteral("cast(%1 as datetime)").arg(db::quoteText(text));
}

std::optional<qint32> wholeId(const Amount& value)
{
    if (!value.isWhole())
        return std::nullopt;
    const int64_t units = value.truncated();
    // A whole amount outside the qint32 range gives nothing rather than wrapping.
    if (units < std::numeric_limits<qint32>::min() || units > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(units);
}

QStringList parseCodeList(const QString& text)
{
    QStringList codes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    auto refuse = [&] {
        throw Error(QStringLiteral("Ugyldig varegruppeliste: %1").arg(text));
    };
    skipBlanks();
    // Blank text is an empty list.
    if (i == n)
        return codes;
    for (;;) {
        skipBlanks();
        QString code;
        // A quoted code keeps its spaces and commas, with '' standing for one quote: "'A''B', C"
        // gives A'B and C.
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n)
                    refuse();
                if (text.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
                        code += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                code += text.at(i++);
            }
        } else {
            // An unquoted code runs to the next comma or quote and is trimmed; an empty one, as
            // after a trailing comma, is refused.
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\''))
                code += text.at(i++);
            code = code.trimmed();
            if (code.isEmpty())
                refuse();
        }
        codes << code;
        skipBlanks();
        if (i == n)
            return codes;
        // Anything but a comma after a code, such as text after a closing quote, is refused.
        if (text.at(i) != QLatin1Char(','))
            refuse();
        ++i;
    }
}

Amount firstAmount(const db::Rows& rows)
{
    // No rows, an empty first row or a value Amount cannot read gives a default Amount.
    if (rows.rows.empty() || rows.rows.front().isEmpty())
        return Amount();
    return Amount::fromVariant(rows.rows.front().front()).value_or(Amount());
}

} // namespace host::stock
