#pragma once
#include <QString>

namespace host::db {

// Where a company on a PostgreSQL server is. The target is a libpq URI
// ("postgresql://user@host:port/database?schema=firma7") or keyword string
// ("host=/run/postgresql dbname=lager schema=firma7"); schema names the
// company's schema and is ours, not libpq's, so it is taken out before libpq
// sees the rest. Without it the company is the connection's current schema.
struct PostgresAddress {
    QString libpq;   // the target without schema, for libpq
    QString schema;  // empty: the connection's current schema
    QString display; // the whole target with any password masked
};

// Throws DbError for a target that cannot be read.
PostgresAddress parsePostgresAddress(const QString& target);

// The target with a password in it (URI user info, password=...) replaced
// by asterisks: the only form of a target that is shown or logged.
QString maskPassword(const QString& target);

} // namespace host::db
