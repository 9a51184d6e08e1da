#pragma once
#include <QDateTime>
#include <QVariant>

namespace host::db {

// How a parameter goes to the database. One decision for both backends, so
// a value binds as the same kind on SQLite and on PostgreSQL.
enum class BoundKind {
    Null,
    Integer, // bool and every integer type, signed or not
    Real, // double, float
    Amount, // host::Amount, exact
    DateTime, // QDateTime; QDate at midnight
    Blob, // QByteArray
    Text, // anything else, as its text
};

BoundKind kindOf(const QVariant& value);

// An Integer value as 64 bits; DbError for an unsigned one beyond them,
// rather than a wrapped-around number.
qint64 boundInteger(const QVariant& value);
// A DateTime value as a moment.
QDateTime boundDateTime(const QVariant& value);

} // namespace host::db
