/*
 * Turns database values into the text the host shows. Doubles go through Amount when in range,
 * dates and datetimes use the pattern picked by the date order, and other types fall back to
 * QVariant's own conversion.
 */
#include "host/db/ValueText.h"

#include "host/core/Amount.h"

#include <QDateTime>

namespace host::db {

QString dateDisplayPattern(const QString& dateOrder)
{
    // Order names compare case-insensitively; anything but mdy, ymd or ydm, including an empty
    // text, gives the day-first pattern.
    const QString order = dateOrder.toLower();
    if (order == QLatin1String("mdy"))
        return QStringLiteral("MM.dd.yyyy");
    if (order == QLatin1String("ymd"))
        return QStringLiteral("yyyy.MM.dd");
    if (order == QLatin1String("ydm"))
        return QStringLiteral("yyyy.dd.MM");
    return QStringLiteral("dd.MM.yyyy");
}

QString valueText(const QVariant& value, const QString& dateOrder)
{
    // Both an invalid and a null variant give an empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // A figure past the amounts' range is shown as the database holds it.
        return Amount::fitsRange(value.toDouble()) ? Amount::fromDouble(value.toDouble()).toString()
                                                  : QString::number(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QString date = moment.date().toString(dateDisplayPattern(dateOrder));
        // Only exact midnight drops the time; 00:00:01 still prints HH:mm:ss.
        if (moment.time() == QTime(0, 0))
            return date;
        return date + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(dateDisplayPattern(dateOrder));
    default:
        // Amount has no fixed case label, so it is matched here by meta type.
        if (value.metaType() == QMetaType::fromType<Amount>())
            return value.value<Amount>().toString();
        return value.toString();
    }
}

} // namespace host::db
