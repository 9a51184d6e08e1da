/*
 * Picks the backend for a company target and opens it, and gives Rows its lookup of a column by
 * name.
 */
#include "host/db/Database.h"

#include "host/db/PostgresDatabase.h"
#include "host/db/SqliteDatabase.h"

#include <QRegularExpression>

namespace host::db {

int Rows::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        // With duplicate names, the first column wins.
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool isPostgresTarget(const QString& target)
{
    if (target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://")))
        return true;
    // A libpq keyword string: "host=... dbname=..." (a path never starts so).
    static const QRegularExpression keyword(
        QStringLiteral("^\\s*(host|hostaddr|port|dbname|user|service|sslmode|options|application_name|"
                       "connect_timeout|passfile|schema)\\s*="));
    // Anchored at the start with leading spaces allowed, so a keyword must open the string.
    return keyword.match(target).hasMatch();
}

std::unique_ptr<Database> openDatabase(const QString& target, OpenMode mode)
{
    if (isPostgresTarget(target))
        return std::make_unique<PostgresDatabase>(target, mode);
    // A blank or all-space target names no file and is refused.
    if (target.trimmed().isEmpty())
        throw DbError("Ingen firmadatabase er angitt");
    return std::make_unique<SqliteDatabase>(target, mode);
}

} // namespace host::db
