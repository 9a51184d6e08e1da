// A statement in the host's dialect through the lexer, the parser, the
// analyser and both backends' writers. Refusing it is fine; anything else
// that stops the rewrite is a fault.
#include "FuzzInput.h"

#include "host/core/Clock.h"
#include "host/db/Schema.h"
#include "host/db/SqlDialect.h"
#include "host/db/SqliteDatabase.h"
#include "host/db/dialect/Catalog.h"

namespace {
const host::db::dialect::Catalog& schemaCatalog()
{
    static const host::db::dialect::Catalog catalog = [] {
        host::db::SqliteDatabase database(QStringLiteral(":memory:"), host::db::OpenMode::Create);
        host::db::createSchema(database);
        return host::db::dialect::loadCatalog(database);
    }();
    return catalog;
}

void rewrite(host::db::Backend backend, const QString& order, const QString& statement)
{
    static host::Clock clock;
    host::db::SqlDialect dialect(backend, clock, order);
    dialect.setCatalogLoader([] { return schemaCatalog(); });
    try {
        dialect.rewrite(statement);
        // The second time the shape is known and only the literals are read.
        dialect.rewrite(statement);
    } catch (const host::db::DbError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return -1;
    const QString statement = fuzz::text(data, size);
    rewrite(host::db::Backend::Sqlite, QStringLiteral("dmy"), statement);
    rewrite(host::db::Backend::Postgres, QStringLiteral("ymd"), statement);
    return 0;
}
