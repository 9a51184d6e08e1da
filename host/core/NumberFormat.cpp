/*
 * Keeps one process-wide number format, read from the system locale on first use and replaceable
 * with setCurrent.
 */
#include "host/core/NumberFormat.h"

#include <QLocale>

namespace host {

namespace {
NumberFormat& slot()
{
    static NumberFormat format = NumberFormat::fromSystemLocale();
    return format;
}
} // namespace

const NumberFormat& NumberFormat::current() { return slot(); }

void NumberFormat::setCurrent(const NumberFormat& format) { slot() = format; }

NumberFormat NumberFormat::fromSystemLocale() { return fromLocale(QLocale::system()); }

NumberFormat NumberFormat::fromLocale(const QLocale& locale)
{
    NumberFormat format;
    if (locale.language() == QLocale::C)
        return format;
    const QString sep = locale.decimalPoint();
    // A locale with no separator falls back to '.'; a longer one keeps only its first character.
    format.decimal = sep.isEmpty() ? QLatin1Char('.') : sep.front();
    return format;
}

} // namespace host
