#pragma once
#include "host/db/dialect/Ast.h"
#include "host/db/dialect/Catalog.h"

namespace host::db::dialect {

// Resolves every column against the tables in scope, gives each expression
// its kind, and decides where the server would read a text as a datetime
// (a string compared with, cast to, or stored in a datetime) and where "+"
// and "-" work on days. Throws Untranslatable where no rewrite can give the
// server's answer (a datetime compared with a number, two datetimes added).
class Analyzer {
public:
    explicit Analyzer(const Catalog& catalog) : m_catalog(catalog) {}
    void analyze(Statement& statement);
    // A table the statement names is not in the catalog.
    bool namedUnknownTable() const { return m_unknownTable; }

private:
    struct Source {
        QString name; // alias, or the table's own name
        std::vector<ResultColumn> columns;
        bool isTable = false;
    };
    struct Scope {
        std::vector<Source> sources;
        const Scope* outer = nullptr;
    };

    void query(Query& q, const Scope* outer);
    std::vector<ResultColumn> core(SelectCore& c, const Scope* outer, std::vector<OrderItem>* orderBy);
    void addSource(TableRef& ref, Scope& scope, const Scope* outer);
    Source tableSource(const QString& table, const QString& alias);
    void expr(Expr& e, const Scope& scope);
    void column(Expr& e, const Scope& scope);
    void function(Expr& e, const Scope& scope);
    void cast(Expr& e);
    void caseExpr(Expr& e);
    static void readAsDateTime(Expr& e, const Expr& other);
    static void coerceToDateTime(Expr& e);

    const Catalog& m_catalog;
    bool m_unknownTable = false;
};

// The kind of a cast's target type; throws Untranslatable for others.
enum class CastFamily { DateTime, Date, Integer, Decimal, Text };
CastFamily castFamily(const QString& typeName);

} // namespace host::db::dialect
