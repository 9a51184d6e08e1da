/*
 * Reads, completes and formats dates. readDate parses date values or texts, with an optional time
 * after a blank. FormatDateText cuts typed shorthand into day, month and year with cutParts,
 * rejoins them with slashes in the session's order, checks the result again through readDate and
 * writes it with displayPattern. DbDateLiteral builds the database's date-time text from a value,
 * a numeric day count or the fallback. CompleteDate stores each date it completes in one static
 * text, so that a later bare day number takes that date's month and year until ResetLastDateText
 * clears it.
 */
#include "component/common/DateFormat.h"

#include "host/core/Clock.h"
#include "host/session/Session.h"

#include <cmath>

namespace component {

namespace {

QString& lastDateText()
{
    // Shared by CompleteDate, LastDateText and ResetLastDateText; empty until the first completed
    // date.
    static QString text;
    return text;
}

bool isDigits(QStringView text)
{
    // An empty text is not digits, so an empty part such as the middle one in "6..2024" is
    // refused.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int windowedYear(QStringView digits)
{
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    // Three or more digits are kept as they are, so "0024" is year 24; "24" becomes 2024 and "30"
    // becomes 1930.
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QTime> readTime(QStringView text)
{
    // No time text means midnight, so a date alone reads as 00:00.
    if (text.isEmpty())
        return QTime(0, 0);
    const auto parts = text.split(QLatin1Char(':'));
    // Accepts hh:mm or hh:mm:ss; with two parts the seconds stay 0, and QTime refuses values such
    // as 24:00 or 12:60.
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int v[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!isDigits(parts[i]) || parts[i].size() > 2)
            return std::nullopt;
        v[i] = parts[i].toInt();
    }
    const QTime time(v[0], v[1], v[2]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDate> readDatePart(QStringView text, DateOrder order, int currentYear)
{
    QList<QStringView> parts;
    qsizetype from = 0;
    // Running to text.size() closes the last part. Separators may be mixed, as in "6/5.2024".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('/') || text[i] == QLatin1Char('.') || text[i] == QLatin1Char('-')) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    for (QStringView p : parts)
        if (!isDigits(p) || p.size() > 4)
            return std::nullopt;

    QStringView d, m, y;
    if (parts.size() == 2) {
        // Two parts are day and month only. Dmy and Ydm put the day first, so "6.5" is 6 May in
        // dmy and 5 June in mdy.
        const bool dayFirst = order == DateOrder::Dmy || order == DateOrder::Ydm;
        d = parts[dayFirst ? 0 : 1];
        m = parts[dayFirst ? 1 : 0];
    } else if (parts.size() == 3) {
        // A first part longer than two digits is the year even in dmy or mdy, so "2024.05.06"
        // reads year-month-day; a long part left in the day or month place fails the size check
        // below.
        if (parts[0].size() > 2 && (order == DateOrder::Dmy || order == DateOrder::Mdy))
            order = DateOrder::Ymd;
        switch (order) {
        case DateOrder::Dmy: d = parts[0]; m = parts[1]; y = parts[2]; break;
        case DateOrder::Mdy: m = parts[0]; d = parts[1]; y = parts[2]; break;
        case DateOrder::Ydm: y = parts[0]; d = parts[1]; m = parts[2]; break;
        case DateOrder::Ymd: y = parts[0]; m = parts[1]; d = parts[2]; break;
        }
        // Years of one, two or four digits are accepted; three digits are refused.
        if (y.size() == 3)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Day and month may have at most two digits; a day and month without a year need a non-zero
    // currentYear.
    if (d.size() > 2 || m.size() > 2 || (y.isEmpty() && currentYear == 0))
        return std::nullopt;
    // QDate rejects impossible days, so "31.02.2024" gives nothing.
    const QDate date(y.isEmpty() ? currentYear : windowedYear(y), m.toInt(), d.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString displayPattern(DateOrder order)
{
    // Uses dots where joined uses slashes; readDatePart accepts both, so the output can be read
    // again.
    switch (order) {
    case DateOrder::Mdy: return QStringLiteral("MM.dd.yyyy");
    case DateOrder::Ydm: return QStringLiteral("yyyy.dd.MM");
    case DateOrder::Ymd: return QStringLiteral("yyyy.MM.dd");
    case DateOrder::Dmy: break;
    }
    return QStringLiteral("dd.MM.yyyy");
}

QString joined(DateOrder order, const QString& day, const QString& month, const QString& year)
{
    // Serves as a Qt format pattern when given "dd", "MM" and "yyyy", and also to rejoin cut parts
    // for readDate.
    const QChar s = QLatin1Char('/');
    switch (order) {
    case DateOrder::Mdy: return month + s + day + s + year;
    case DateOrder::Ydm: return year + s + day + s + month;
    case DateOrder::Ymd: return year + s + month + s + day;
    case DateOrder::Dmy: break;
    }
    return day + s + month + s + year;
}

// Day, month and year cut out of a typed text in the order, or nothing.
struct Parts {
    // Parts stay as typed, except that a one-digit bare day gets a leading zero; readDate
    // validates them later.
    QString day, month, year;
};

std::optional<Parts> cutParts(const QString& text, DateOrder order, int currentYear, const QString& defMonth,
                              const QString& defYear)
{
    const qsizetype slashes = text.count(QLatin1Char('/'));
    // A text with slashes is cut only if it already reads as a whole date. A text that fails that
    // check also fails the digit test below.
    if (slashes > 0 && readDate(text, order, currentYear)) {
        const qsizetype first = text.indexOf(QLatin1Char('/'));
        // Parts are assigned by position only. For "2024/05/06" in dmy the day holds "2024", but
        // joined puts them back in the same order, so readDate's year-first rule still applies.
        if (slashes >= 2) {
            const qsizetype second = text.indexOf(QLatin1Char('/'), first + 1);
            const QString a = text.left(first);
            const QString b = text.mid(first + 1, second - first - 1);
            const QString c = text.mid(second + 1);
            switch (order) {
            case DateOrder::Dmy: return Parts{a, b, c};
            case DateOrder::Mdy: return Parts{b, a, c};
            case DateOrder::Ydm: return Parts{b, c, a};
            case DateOrder::Ymd: return Parts{c, b, a};
            }
        }
        // One slash gives day and month in the order's place, with the default year.
        const QString a = text.left(first);
        const QString b = text.mid(first + 1);
        if (order == DateOrder::Dmy || order == DateOrder::Ydm)
            return Parts{a, b, defYear};
        return Parts{b, a, defYear};
    }
    if (!isDigits(text))
        return std::nullopt;
    const bool dayFirst = order == DateOrder::Dmy || order == DateOrder::Ydm;
    switch (text.size()) {
    case 1:
        // "5" becomes day "05" with the default month and year.
        return Parts{QLatin1Char('0') + text, defMonth, defYear};
    case 2:
        return Parts{text, defMonth, defYear};
    case 4:
        // "0605" is day 06 and month 05 in dmy or ydm, and month 06 and day 05 otherwise.
        return dayFirst ? Parts{text.left(2), text.mid(2, 2), defYear} : Parts{text.mid(2, 2), text.left(2), defYear};
    case 6:
    case 8: {
        // yl is the year's length: 2 for six digits and 4 for eight. "060524" in dmy gives 06, 05,
        // "24", and "20240506" in ymd gives year 2024, month 05, day 06. Lengths 3, 5, 7 and over
        // 8 give nothing.
        const int yl = int(text.size()) - 4;
        switch (order) {
        case DateOrder::Dmy: return Parts{text.left(2), text.mid(2, 2), text.mid(4)};
        case DateOrder::Mdy: return Parts{text.mid(2, 2), text.left(2), text.mid(4)};
        case DateOrder::Ydm: return Parts{text.mid(yl, 2), text.mid(yl + 2, 2), text.left(yl)};
        case DateOrder::Ymd: return Parts{text.mid(yl + 2, 2), text.mid(yl, 2), text.left(yl)};
        }
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

bool isDateValue(const QVariant& value)
{
    const int type = value.metaType().id();
    // A QDateTime also counts as a date value; callers keep only its date.
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

// A number as a day count from 30 December 1899, the fraction the time of day.
std::optional<QDateTime> fromSerial(const QVariant& value)
{
    // Only numeric types count; a numeric string is not a day count.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        break;
    default:
        return std::nullopt;
    }
    const double serial = value.toDouble();
    // Values outside the accepted span give nothing, and so does NaN, which fails both
    // comparisons.
    if (!(serial >= -657434.0 && serial < 2958466.0))
        return std::nullopt;
    // The fraction becomes milliseconds, rounded to the nearest one. For example, 1.5 is 129600000
    // ms, which is 31 December 1899 at 12:00.
    const qint64 ms = qint64(std::llround(serial * 86400000.0));
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
}

} // namespace

DateOrder dateOrderOf(const QString& text)
{
    // Trimmed and lower-cased, so " YMD " is ymd.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("mdy"))
        return DateOrder::Mdy;
    if (t == QLatin1String("ydm"))
        return DateOrder::Ydm;
    if (t == QLatin1String("ymd"))
        return DateOrder::Ymd;
    return DateOrder::Dmy;
}

std::optional<QDateTime> readDate(const QVariant& value, DateOrder order, int currentYear)
{
    // Date and date-time values are taken as they are, and order and currentYear do not apply to
    // them; any other non-string type, numbers included, is refused below.
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? std::optional(dt) : std::nullopt;
    }
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? std::optional(QDateTime(d, QTime(0, 0))) : std::nullopt;
    }
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // The first blank splits date from time: "6.5.2024 14:30" gives "6.5.2024" and "14:30". Extra
    // words after the time make readTime fail.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QStringView datePart = QStringView(text).left(blank < 0 ? text.size() : blank);
    const QStringView timePart = blank < 0 ? QStringView() : QStringView(text).mid(blank + 1).trimmed();
    const auto date = readDatePart(datePart, order, currentYear);
    const auto time = readTime(timePart);
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

QVariant FormatDateText(const QVariant& value, int defaultMonth, int defaultYear, const QVariant& fallback,
                        const host::Session* session, const host::Clock* clock)
{
    const DateOrder order = session ? dateOrderOf(session->Textdateformat()) : DateOrder::Dmy;
    const host::Clock systemClock;
    // The clock given comes first, then the session's clock, then a default-constructed one that
    // lives only for this call.
    const host::Clock& source = clock ? *clock : session ? session->clock() : systemClock;
    const QDate today = source.today();
    // Zero means the current month or year, as the clock reports it.
    const QString defMonth = QString::number(defaultMonth != 0 ? defaultMonth : today.month());
    const QString defYear = QString::number(defaultYear != 0 ? defaultYear : today.year());

    // A date value becomes its short date text, written in the host's order.
    QString text = isDateValue(value)
        ? value.toDate().toString(joined(order, QStringLiteral("dd"), QStringLiteral("MM"), QStringLiteral("yyyy")))
        : value.toString().trimmed();
    // Commas, dots and dashes all become slashes, so "6-5-2024", "6.5" and "6,5" are cut alike.
    text.replace(QLatin1Char(','), QLatin1Char('/')).replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('/'));

    // The slash check in cutParts uses today's year, while the default year goes into the cut
    // parts.
    const auto parts = cutParts(text, order, today.year(), defMonth, defYear);
    if (!parts)
        return fallback;
    // Reading the rejoined text again validates the parts: "3102" in dmy becomes day 31, month 02,
    // which is invalid, so the fallback is returned.
    const auto date = readDate(joined(order, parts->day, parts->month, parts->year), order, today.year());
    if (!date)
        return fallback;
    // The time of day is dropped and dots separate the parts.
    return date->date().toString(displayPattern(order));
}

std::optional<QDate> ReadCountDate(const QString& text, const host::Session& us)
{
    // The fallback is a null QVariant, so isNull marks a failure. Without a clock argument, the
    // session's clock supplies today.
    const QVariant formatted = FormatDateText(text, 0, 0, QVariant(), &us);
    if (formatted.isNull())
        return std::nullopt;
    // Year 0 is enough, because the formatted text always carries a full year.
    const std::optional<QDateTime> date = readDate(formatted, dateOrderOf(us.Textdateformat()), 0);
    if (!date || date->date().year() < FirstCountYear)
        return std::nullopt;
    return date->date();
}

QString DbDateLiteral(const QVariant& value, const QVariant& fallback, const QString& connectionString,
                      bool withoutDelimiters, const QString& dateOrder)
{
    const DateOrder order = dateOrderOf(dateOrder);
    // With 0, a text giving day and month but no year is refused here.
    const int year = 0; // a moment's text carries its year
    // Tried in this order: the value as a date or text, the value as a numeric day count, then the
    // fallback as a date or text (never as a day count).
    std::optional<QDateTime> moment = readDate(value, order, year);
    if (!moment)
        moment = fromSerial(value);
    if (!moment)
        moment = readDate(fallback, order, year);
    if (!moment)
        return QString();

    // A case-sensitive substring test on the connection string.
    const bool fileDatabase = connectionString.contains(QLatin1String(".mdb"));
    // The file database gets month first and the others day first; HH is the 24-hour clock.
    const QString text = moment->toString(fileDatabase ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (withoutDelimiters)
        return text;
    const QChar delimiter = fileDatabase ? QLatin1Char('#') : QLatin1Char('\'');
    return delimiter + text + delimiter;
}

QString DbDateLiteral(const QVariant& value, const QVariant& fallback, const host::SessionDb* connection,
                      bool withoutDelimiters, const QString& dateOrder)
{
    // A missing connection, or any exception while reading or formatting, gives the same empty
    // text as a value that is no date.
    if (!connection)
        return QString();
    try {
        return DbDateLiteral(value, fallback, connection->connectionstring(), withoutDelimiters, dateOrder);
    } catch (...) {
        return QString();
    }
}

QVariant CompleteDate(const QVariant& value, const QVariant& fallback, const host::Clock& clock)
{
    const QDate today = clock.today();
    // The order is always dmy here; a text giving day and month only takes the clock's year.
    const auto date = readDate(value, DateOrder::Dmy, today.year());
    const QString text = isDateValue(value) ? value.toDate().toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
    // A readable date is stored as "dd.MM.yyyy" and returned as a QDateTime.
    if (date && text.size() >= 3) {
        lastDateText() = date->toString(QStringLiteral("dd.MM.yyyy"));
        return *date;
    }
    // Only one- or two-digit day numbers go on. lastDateText().right(8) is ".MM.yyyy", so "7"
    // after "15.05.2024" becomes "7.05.2024". In the recursive call, that text either reads as a
    // date or, for an invalid day such as 31 in April, is no longer all digits and returns the
    // fallback.
    if (!isDigits(text) || text.size() > 2)
        return fallback;
    // A bare day number: the month and year of the last date, else today's.
    // Only a completed date is remembered; a failed one leaves the last date as it was.
    if (!lastDateText().isEmpty())
        return CompleteDate(text + lastDateText().right(8), fallback, clock);
    // With no last date, today's month and year are added with slashes, as in "7/5/2024".
    return CompleteDate(text + QLatin1Char('/') + QString::number(today.month()) + QLatin1Char('/') + QString::number(today.year()),
                        fallback, clock);
}

QString LastDateText() { return lastDateText(); }

// After this, a bare day number takes today's month and year again.
void ResetLastDateText() { lastDateText().clear(); }

} // namespace component
