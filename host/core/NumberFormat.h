#pragma once
#include <QChar>

namespace host {

// The system's number format for quantities written as text: the decimal
// separator of the user's locale unless a setting overrides it.
struct NumberFormat {
    QChar decimal = QLatin1Char(',');

    static const NumberFormat& current();
    static void setCurrent(const NumberFormat& format);
    static NumberFormat fromSystemLocale();
};

} // namespace host
