/*
 * Writes and reads datetime text by fixed character positions rather than a general parser. One
 * template serves both UTF-8 bytes and UTF-16 text; code turns either character type into a
 * char16_t so the comparisons are the same.
 */
#include "host/db/IsoDateTime.h"

#include <algorithm>
#include <cstdio>

namespace host::db {

namespace {

char16_t code(char c) { return char16_t(uchar(c)); }
char16_t code(QChar c) { return c.unicode(); }

// Reads count decimal digits starting at at. It returns -1 when they would run past size or when
// any of them is not a digit; a count of 0 gives 0.
template <class Char> int digits(const Char* s, qsizetype at, qsizetype count, qsizetype size)
{
    if (at + count > size)
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const auto c = code(s[i]);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template <class Char> QDateTime parse(const Char* s, qsizetype size)
{
    if (size < 10)
        return {};
    const int year = digits(s, 0, 4, size);
    const int month = digits(s, 5, 2, size);
    const int day = digits(s, 8, 2, size);
    if (year < 0 || month < 0 || day < 0 || code(s[4]) != u'-' || code(s[7]) != u'-')
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // A bare date of exactly ten characters becomes midnight.
    if (size == 10)
        return QDateTime(date, QTime(0, 0));
    const char16_t sep = code(s[10]);
    // A time needs at least HH:MM, so a separator followed by fewer than five characters is
    // refused.
    if ((sep != u' ' && sep != u'T') || size < 16 || code(s[13]) != u':')
        return {};
    const int hour = digits(s, 11, 2, size);
    const int minute = digits(s, 14, 2, size);
    int second = 0;
    int ms = 0;
    if (size > 16) {
        if (code(s[16]) != u':' || (second = digits(s, 17, 2, size)) < 0)
            return {};
        if (size > 19) {
            if (code(s[19]) != u'.')
                return {};
            // Up to three fraction digits are read; any later ones are ignored. Short fractions
            // are scaled, so ".5" reads 5 and becomes 500 ms, and a bare "." gives 0.
            qsizetype n = std::min<qsizetype>(size - 20, 3);
            ms = digits(s, 20, n, size);
            for (qsizetype k = n; k < 3; ++k)
                ms *= 10;
        }
    }
    const QTime time(hour, minute, second, ms);
    // A non-digit in the hour or minute leaves -1. QTime also refuses out-of-range values such as
    // hour 24 or minute 60.
    if (hour < 0 || minute < 0 || ms < 0 || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace

QString isoDateTimeText(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Milliseconds and any zone are not written. Four-digit years fit the buffer with room to
    // spare.
    char buffer[24];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buffer, n);
}

QDateTime parseIsoDateTime(QByteArrayView utf8) { return parse(utf8.data(), utf8.size()); }

QDateTime parseIsoDateTime(QStringView text) { return parse(text.data(), text.size()); }

} // namespace host::db
