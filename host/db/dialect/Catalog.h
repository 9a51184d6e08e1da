#pragma once
#include "host/db/dialect/Ast.h"

#include <QHash>
#include <QString>
#include <vector>

namespace host::db {
class Database;
}

namespace host::db::dialect {

// The company's tables and the kind of each column, as the rewrite needs
// them: which columns are datetimes, which are texts.
struct Catalog {
    struct Table {
        QString name;
        std::vector<ResultColumn> columns; // in table order
        const ResultColumn* column(const QString& name) const;
    };
    QHash<QString, Table> tables; // by lower-case name

    const Table* table(const QString& name) const;
    bool operator==(const Catalog& other) const;
};

// Column kind from a declared type ("DATETIME", "TEXT", "timestamp without time zone", ...).
Type typeFromDeclaration(const QString& declared);
// Reads the catalog of the database's company.
Catalog loadCatalog(Database& database);

} // namespace host::db::dialect
