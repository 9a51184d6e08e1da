/*
 * Server-level helpers for PostgreSQL companies: finding where a company's server listens,
 * building connection targets to other databases on that server, and copying or dropping a whole
 * database. Each helper opens its own short-lived libpq connection, reads back the host, port,
 * user and database libpq settled on, and closes it again. The targets it returns are built from
 * those facts with keyword(). CREATE and DROP DATABASE run through onServer on the postgres
 * maintenance database, since neither the template being copied nor a database being dropped may
 * hold this session.
 */
#include "host/db/PostgresAddress.h"
#include "host/db/PostgresDatabase.h"

#include <libpq-fe.h>

namespace host::db {

namespace {

// A keyword value as libpq reads it, quoted.
QString keyword(const char* key, const QString& value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash put before each quote is
    // not doubled again: O'Brien becomes host='O\'Brien'.
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("%1='%2'").arg(QLatin1String(key), escaped);
}

// The server, port and user of a connection, with another database.
QString serverTarget(PGconn* conn, const QString& database)
{
    // The connection's resolved host, port and user are reused, so a target that relied on libpq
    // defaults still reaches the same server, with only dbname changed.
    return QStringList{keyword("host", QString::fromUtf8(PQhost(conn))), keyword("port", QString::fromUtf8(PQport(conn))),
                       keyword("user", QString::fromUtf8(PQuser(conn))), keyword("dbname", database)}
        .join(QLatin1Char(' '));
}

// The company's connection facts, for a target built from them.
struct Place {
    QString host, port, user, database, schema;
};

Place placeOf(const QString& target)
{
    const PostgresAddress address = parsePostgresAddress(target);
    // Host, port, user and database are read back after connecting, so defaults that libpq filled
    // in become explicit in the Place.
    PGconn* conn = PQconnectdb(address.libpq.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).simplified();
        PQfinish(conn);
        throw DbError(QStringLiteral("Firmadatabasen %1 kan ikke åpnes: %2").arg(address.display, why).toStdString());
    }
    Place place{QString::fromUtf8(PQhost(conn)), QString::fromUtf8(PQport(conn)), QString::fromUtf8(PQuser(conn)),
                QString::fromUtf8(PQdb(conn)), address.schema};
    PQfinish(conn);
    return place;
}

// Runs one statement on the server's maintenance database.
void onServer(const QString& server, const QString& sql)
{
    PGconn* conn = PQconnectdb(server.toUtf8().constData());
    QString failure;
    if (PQstatus(conn) != CONNECTION_OK) {
        failure = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        // PQexec runs outside any transaction block, which CREATE DATABASE and DROP DATABASE
        // require.
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            failure = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    PQfinish(conn);
    // The error is thrown only after PQfinish, so the connection is closed on every path.
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("%1: %2").arg(sql, failure.simplified()).toStdString());
}

QString quotedName(const QString& name)
{
    // Inner double quotes are doubled, so a"b becomes "a""b"; the quoting also keeps the name's
    // case as written.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QString PostgresDatabase::copyDatabase(const QString& target, const QString& name)
{
    QString source, maintenance, copy;
    {
        // The company is opened in its own scope so that its connection is closed before CREATE
        // DATABASE runs, because the template database may have no connections.
        PostgresDatabase company(target, OpenMode::Existing);
        source = QString::fromUtf8(PQdb(company.m_conn));
        maintenance = serverTarget(company.m_conn, QStringLiteral("postgres"));
        // The copy's target keeps the company's schema, since TEMPLATE copies every schema of the
        // source database.
        copy = serverTarget(company.m_conn, name) + QLatin1Char(' ') + keyword("schema", company.m_schema);
    }
    onServer(maintenance, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quotedName(name), quotedName(source)));
    return copy;
}

void PostgresDatabase::dropDatabase(const QString& copyTarget)
{
    const PostgresAddress address = parsePostgresAddress(copyTarget);
    PGconn* conn = PQconnectdb(address.libpq.toUtf8().constData());
    const QString name = QString::fromUtf8(PQdb(conn));
    const QString maintenance = serverTarget(conn, QStringLiteral("postgres"));
    PQfinish(conn);
    // WITH (FORCE) ends other sessions still connected to the copy; this session left it at
    // PQfinish, before the drop.
    onServer(maintenance, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
}

QString PostgresDatabase::serverOf(const QString& target)
{
    const Place place = placeOf(target);
    // A host starting with '/' is a socket directory, and libpq's socket file there is
    // .s.PGSQL.<port>: /tmp with port 5432 gives /tmp/.s.PGSQL.5432, while localhost with port
    // 5432 gives localhost:5432.
    return place.host.startsWith(QLatin1Char('/')) ? place.host + QStringLiteral("/.s.PGSQL.") + place.port
                                                    : place.host + QLatin1Char(':') + place.port;
}

QString PostgresDatabase::throughLoopback(const QString& target, int port)
{
    const Place place = placeOf(target);
    // Only host and port change; user, database and schema stay the company's own.
    QStringList keywords{keyword("host", QStringLiteral("127.0.0.1")), keyword("port", QString::number(port)),
                         keyword("user", place.user), keyword("dbname", place.database)};
    // An empty schema adds no schema keyword.
    if (!place.schema.isEmpty())
        keywords << keyword("schema", place.schema);
    return keywords.join(QLatin1Char(' '));
}

} // namespace host::db
