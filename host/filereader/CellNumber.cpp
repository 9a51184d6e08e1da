/*
 * Shows spreadsheet numbers the way their user sees them: the double is rounded through 15
 * significant digits, written in its shortest fixed-point form and given the current decimal
 * separator. The text form parses first and returns the text unchanged when it is not a number.
 */
#include "host/filereader/CellNumber.h"

#include "host/core/NumberFormat.h"

#include <QLocale>
#include <cmath>

namespace host::filereader {

QString cellNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    const double shown = QString::number(value, 'g', 15).toDouble();
    // Zero is caught here, so negative zero also reads "0" and never "-0".
    if (shown == 0)
        return QStringLiteral("0");
    QString text = QString::number(shown, 'f', QLocale::FloatingPointShortest);
    const QChar decimal = NumberFormat::current().decimal;
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

QString cellNumber(QStringView stored)
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok ? cellNumber(value) : stored.toString();
}

} // namespace host::filereader
