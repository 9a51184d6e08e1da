/*
 * Holds each table's columns, keyed by lower-cased table name, with a coarse kind for each column
 * taken from its declared type. loadCatalog fills it from one schema query, table and column look
 * names up case-insensitively, and equality compares the column lists position by position.
 */
#include "host/db/dialect/Catalog.h"

#include "host/db/Database.h"

namespace host::db::dialect {

// Linear scan compared case-insensitively; if two columns differ only in case, the first in table
// order wins.
const ResultColumn* Catalog::Table::column(const QString& wanted) const
{
    for (const ResultColumn& c : columns) {
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const Catalog::Table* Catalog::table(const QString& name) const
{
    // Keys are stored lower-cased by loadCatalog, so lowering the wanted name makes the lookup
    // case-insensitive.
    auto it = tables.constFind(name.toLower());
    return it == tables.constEnd() ? nullptr : &*it;
}

bool Catalog::operator==(const Catalog& other) const
{
    // With equal counts, finding every key of this catalog in the other also proves both hold the
    // same set of tables.
    if (tables.size() != other.tables.size())
        return false;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        const Table* t = other.table(it.key());
        if (!t || t->columns.size() != it->columns.size())
            return false;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            // Column names are compared case-sensitively here, and the tables' own name fields are
            // not compared.
            if (t->columns[i].name != it->columns[i].name || t->columns[i].type != it->columns[i].type)
                return false;
        }
    }
    return true;
}

Type typeFromDeclaration(const QString& declared)
{
    const QString type = declared.toLower();
    // The tests run in order and the first match wins: "datetime" and "timestamp" become DateTime
    // before the text and number tests run, and a declaration matching none, such as "blob", stays
    // Unknown.
    if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time")))
        return Type::DateTime;
    if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")) ||
        type.contains(QLatin1String("clob")))
        return Type::Text;
    if (type.contains(QLatin1String("int")) || type.contains(QLatin1String("num")) ||
        type.contains(QLatin1String("dec")) || type.contains(QLatin1String("real")) ||
        type.contains(QLatin1String("floa")) || type.contains(QLatin1String("doub")) ||
        type.contains(QLatin1String("money")) || type.contains(QLatin1String("bool")))
        return Type::Number;
    return Type::Unknown;
}

Catalog loadCatalog(Database& database)
{
    // Both queries yield rows of table name, column name and declared type, ordered by table and
    // then column position, so columns are appended in table order; the SQLite query also lists
    // views.
    const QString sql = database.backend() == Backend::Sqlite
        ? QStringLiteral("select m.name, p.name, p.type from sqlite_master m join pragma_table_info(m.name) p "
                         "where m.type in ('table', 'view') order by m.name, p.cid")
        : QStringLiteral("select table_name, column_name, data_type from information_schema.columns "
                         "where table_schema = current_schema() order by table_name, ordinal_position");
    const Rows rows = database.query(sql);
    Catalog catalog;
    for (const QVariantList& row : rows.rows) {
        const QString table = row.at(0).toString();
        // operator[] creates the entry on a table's first row and reuses it for the rest; the name
        // keeps its original case.
        Catalog::Table& entry = catalog.tables[table.toLower()];
        entry.name = table;
        entry.columns.push_back(ResultColumn{row.at(1).toString(), typeFromDeclaration(row.at(2).toString())});
    }
    return catalog;
}

} // namespace host::db::dialect
