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

NumberFormat NumberFormat::fromSystemLocale()
{
    NumberFormat format;
    const QString sep = QLocale::system().decimalPoint();
    format.decimal = sep.isEmpty() ? QLatin1Char('.') : sep.front();
    return format;
}

} // namespace host
