#pragma once
#include "host/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace host { class Clock; }

namespace host::db {

namespace dialect { struct Catalog; }

// Turns a statement in the host's dialect (Transact-SQL with c.. table
// names, top, isnull, getdate(), cast(... as datetime), datetime +/- days,
// date literals in the host's date order) into the backend's SQL.
//
// Every literal becomes a parameter, and the rewrite is kept by the
// statement's shape (its tokens without the literals' values): the next
// statement of that shape costs a tokenize, a lookup and a bind.
class SqlDialect {
public:
    struct Statement {
        QString sql;                      // the backend's SQL with positional parameters
        QVariantList params;              // the statement's literals, in parameter order
        std::vector<bool> datetimeColumns; // per result column: a datetime to convert
        QStringList columnNames;          // per result column: alias or column name, else empty
    };

    SqlDialect(Backend target, const Clock& clock, QString dateOrder);
    ~SqlDialect();

    // Throws DbError "Kan ikke oversette SQL-setningen: <statement>: <why>"
    // when it cannot be rewritten, or when a date text in it cannot be read.
    Statement rewrite(const QString& hostSql);

    // Where the tables and their column kinds come from; asked on first need
    // and again when a statement names a table it does not know.
    void setCatalogLoader(std::function<dialect::Catalog()> loader);
    // How many shapes are kept, and how many rewrites were made rather than found.
    int cachedShapes() const;
    int rewritesMade() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace host::db
