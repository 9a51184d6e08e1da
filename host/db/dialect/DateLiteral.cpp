/*
 * Parses date and date-time text the way the host's server reads it, splitting at the first blank
 * or 'T' into a date part and an optional time part. The date part is one to three digit runs
 * separated by '.', '/' or '-'. A single run must be yyyymmdd, and three runs are placed either by
 * a four-digit first run or by the date order. parseTime then reads hours and minutes, optional
 * seconds and milliseconds, and an optional am/pm.
 */
#include "host/db/dialect/DateLiteral.h"

#include <array>

namespace host::db::dialect {

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Reads a run of digits at i; the number and how many digits it had.
std::pair<int, int> digitsAt(QStringView s, qsizetype& i)
{
    int value = 0;
    int count = 0;
    while (i < s.size() && isDigit(s[i]) && count < 9) {
        value = value * 10 + (s[i].unicode() - '0');
        ++count;
        ++i;
    }
    return {value, count};
}

bool isDateSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-'); }

// Two-digit years pivot at 50: 49 gives 2049 and 50 gives 1950. Runs of one or three digits are
// not years.
std::optional<int> year(int value, int digits)
{
    if (digits == 4)
        return value;
    if (digits == 2)
        return value < 50 ? 2000 + value : 1900 + value;
    return std::nullopt;
}

std::optional<QTime> parseTime(QStringView s)
{
    qsizetype i = 0;
    const auto [hour, hourDigits] = digitsAt(s, i);
    // The hour must be one or two digits followed by ':', so "14" alone or "143:05" is rejected.
    if (hourDigits < 1 || hourDigits > 2 || i >= s.size() || s[i] != QLatin1Char(':'))
        return std::nullopt;
    ++i;
    const auto [minute, minuteDigits] = digitsAt(s, i);
    if (minuteDigits != 2)
        return std::nullopt;
    int second = 0;
    int ms = 0;
    if (i < s.size() && s[i] == QLatin1Char(':')) {
        ++i;
        int secondDigits;
        std::tie(second, secondDigits) = digitsAt(s, i);
        if (secondDigits != 2)
            return std::nullopt;
        if (i < s.size() && s[i] == QLatin1Char('.')) {
            ++i;
            auto [fraction, fractionDigits] = digitsAt(s, i);
            if (fractionDigits < 1 || fractionDigits > 3)
                return std::nullopt;
            // Scales the fraction to milliseconds: ".5" gives 500, ".05" gives 50, ".123" gives
            // 123.
            for (int k = fractionDigits; k < 3; ++k)
                fraction *= 10;
            ms = fraction;
        }
    }
    int h = hour;
    // After the time, only a case-insensitive "am" or "pm", optionally after blanks, may follow;
    // any other trailing text rejects the literal.
    const QStringView rest = s.mid(i).trimmed();
    if (!rest.isEmpty()) {
        const bool am = rest.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0;
        const bool pm = rest.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || h < 1 || h > 12)
            return std::nullopt;
        // 12am maps to 0, 12pm to 12 and 3pm to 15; with a suffix, hours 0 or above 12 were
        // already rejected.
        h = (h % 12) + (pm ? 12 : 0);
    }
    const QTime time(h, minute, second, ms);
    // QTime rejects out-of-range fields such as hour 24 or minute 60.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> parseDateLiteral(QStringView input, const QString& dateOrder)
{
    const QStringView s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Date part: up to the first blank or 'T'.
    qsizetype end = 0;
    // Only an upper-case 'T' splits, as in "2024-05-06T14:05".
    while (end < s.size() && !s[end].isSpace() && s[end] != QLatin1Char('T'))
        ++end;
    const QStringView datePart = s.left(end);
    // Skips the single blank or 'T' that ended the date part.
    const QStringView timePart = s.mid(end + (end < s.size() ? 1 : 0)).trimmed();

    std::array<std::pair<int, int>, 3> parts{};
    qsizetype i = 0;
    int count = 0;
    // Reads up to three digit runs. An empty run ("6..5") or a separator after the third run
    // ("6/5/2024/") fails, and so does any character that is not a separator.
    while (count < 3) {
        parts[size_t(count)] = digitsAt(datePart, i);
        if (parts[size_t(count)].second == 0)
            return std::nullopt;
        ++count;
        if (i == datePart.size())
            break;
        if (!isDateSeparator(datePart[i]) || count == 3)
            return std::nullopt;
        ++i;
    }
    if (i != datePart.size())
        return std::nullopt;

    int y = 0, m = 0, d = 0;
    // Two runs, such as "6/5", fall through to the final else and are rejected.
    if (count == 1) {
        // yyyymmdd, the one form every order reads alike.
        const auto [value, digits] = parts[0];
        if (digits != 8)
            return std::nullopt;
        // For example, 20240506 gives y 2024, m 5, d 6.
        y = value / 10000;
        m = value / 100 % 100;
        d = value % 100;
    } else if (count == 3) {
        const QString order = dateOrder.toLower();
        std::optional<int> yy;
        // A four-digit first run is the year under every order; only ydm takes the day second.
        // "2024-05-06" is therefore 6 May under dmy, mdy and ymd alike.
        if (parts[0].second == 4) {
            yy = year(parts[0].first, 4);
            const bool dayFirst = order == QLatin1String("ydm");
            d = dayFirst ? parts[1].first : parts[2].first;
            m = dayFirst ? parts[2].first : parts[1].first;
            if (parts[1].second > 2 || parts[2].second > 2)
                return std::nullopt;
        } else {
            auto at = [&](int k) { return parts[size_t(k)]; };
            // dmy is also the layout for any order string not matched below. For example,
            // "06.05.24" is 6 May 2024 under dmy and 5 June 2024 under mdy.
            int yi = 2, mi = 1, di = 0; // dmy
            if (order == QLatin1String("mdy")) {
                mi = 0; di = 1; yi = 2;
            } else if (order == QLatin1String("ymd")) {
                yi = 0; mi = 1; di = 2;
            } else if (order == QLatin1String("ydm")) {
                yi = 0; di = 1; mi = 2;
            }
            // Month and day may have at most two digits; the year's digit count is checked by
            // year(), which yields nothing for one or three digits.
            if (at(mi).second > 2 || at(di).second > 2)
                return std::nullopt;
            yy = year(at(yi).first, at(yi).second);
            m = at(mi).first;
            d = at(di).first;
        }
        if (!yy)
            return std::nullopt;
        y = *yy;
    } else {
        return std::nullopt;
    }
    // The year range is checked before the QDate is built, so years outside 1753 to 9999 are
    // rejected even when the date is otherwise valid.
    if (y < 1753 || y > 9999)
        return std::nullopt;
    const QDate date(y, m, d);
    // QDate rejects impossible dates such as 31/02 or month 13.
    if (!date.isValid())
        return std::nullopt;
    // A date without a time part is read as midnight.
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const auto parsed = parseTime(timePart);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return QDateTime(date, time);
}

} // namespace host::db::dialect
