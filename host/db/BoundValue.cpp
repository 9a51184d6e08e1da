/*
 * Sorts a parameter value into the kind it binds as, and turns Integer and DateTime values into
 * the single form each backend binds.
 */
#include "host/db/BoundValue.h"

#include "host/core/Amount.h"
#include "host/db/Database.h"

#include <limits>

namespace host::db {

BoundKind kindOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return BoundKind::Null;
    // Amount is a registered custom type with no fixed id, so it is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Amount>())
        return BoundKind::Amount;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return BoundKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundKind::Real;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return BoundKind::DateTime;
    case QMetaType::QByteArray:
        return BoundKind::Blob;
    // Strings land here, as does any type not listed.
    default:
        return BoundKind::Text;
    }
}

qint64 boundInteger(const QVariant& value)
{
    const int type = value.metaType().id();
    // Only the unsigned 64-bit types can exceed qint64; UInt and smaller always fit.
    if ((type == QMetaType::ULongLong || type == QMetaType::ULong)
        && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        throw DbError(QStringLiteral("Tallet %1 er for stort for databasen").arg(value.toULongLong()).toStdString());
    return value.toLongLong();
}

QDateTime boundDateTime(const QVariant& value)
{
    // A date binds as midnight local time; every other value goes through toDateTime.
    return value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
}

} // namespace host::db
