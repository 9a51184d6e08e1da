#pragma once
#include <QChar>

class QLocale;

namespace host {

// The system's number format for quantities written as text: the decimal
// separator of the user's locale unless a setting overrides it.
struct NumberFormat {
    QChar decimal = QLatin1Char(',');

    static const NumberFormat& current();
    static void setCurrent(const NumberFormat& format);
    static NumberFormat fromSystemLocale();
    // The locale's separator; a bare C/POSIX locale counts as Norwegian (a comma).
    static NumberFormat fromLocale(const QLocale& locale);
};

} // namespace host
