#include "host/db/Schema.h"

#include <QFile>

// The schema scripts live in a resource of the static library; referencing
// its initialiser keeps the linker from dropping it.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace host::db {

QString schemaScript(Backend backend)
{
    initSchemaResource();
    const QString path = backend == Backend::Sqlite ? QStringLiteral(":/schema/sqlite.sql")
                                                    : QStringLiteral(":/schema/postgresql.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Skjemaet for firmadatabasen mangler (%1)").arg(path).toStdString());
    return QString::fromUtf8(file.readAll());
}

void createSchema(Database& database)
{
    const QString script = schemaScript(database.backend());
    Transaction transaction(database);
    database.executeScript(script);
    transaction.commit();
}

} // namespace host::db
