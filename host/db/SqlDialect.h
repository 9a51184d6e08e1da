#pragma once
#include "host/db/Database.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace host { class Clock; }

namespace host::db {

// Turns a statement in the host's dialect (Transact-SQL with c.. table
// names, top, isnull, getdate(), cast(... as datetime), datetime +/- days,
// date literals in the host's date order) into the backend's SQL.
class SqlDialect {
public:
    struct Statement {
        QString sql;                      // the backend's SQL with positional parameters
        QVariantList params;              // the statement's literals, in parameter order
        std::vector<bool> datetimeColumns; // per result column: a datetime to convert
    };

    SqlDialect(Backend target, const Clock& clock, QString dateOrder);
    ~SqlDialect();

    // Throws DbError naming the statement when it cannot be rewritten.
    Statement rewrite(const QString& hostSql);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace host::db
