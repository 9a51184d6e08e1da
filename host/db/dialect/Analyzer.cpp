/*
 * Walks a parsed statement and sets each expression's Type and flags in place. Column names are
 * resolved through a chain of Scopes, innermost first. Their Sources come either from the Catalog
 * for tables or from the already analysed columns of derived queries, and a missing table only
 * sets m_unknownTable. String literals beside a datetime are marked asDateTime, date plus or minus
 * a number is marked dateArithmetic, and text + text is marked concatenation. Any combination with
 * no sound rewrite throws Untranslatable. Query results flow upward as ResultColumn lists, which
 * the statement copies into its columns.
 */
#include "host/db/dialect/Analyzer.h"

#include "host/db/dialect/Errors.h"

#include <QSet>

namespace host::db::dialect {

namespace {

bool isStringLiteral(const Expr& e) { return e.kind == Expr::Kind::Literal && e.stringLiteral; }

// Unknown and Null give way to the other side, so folding a list left to right keeps the first
// concrete type: Null, Number, Text gives Number.
Type firstKnown(Type a, Type b)
{
    if (a == Type::Unknown || a == Type::Null)
        return b;
    return a;
}

} // namespace

// The lookup is exact and case-sensitive, so type names must arrive in lower case; anything
// unlisted throws.
CastFamily castFamily(const QString& t)
{
    static const QSet<QString> datetimes{"datetime", "smalldatetime", "datetime2"};
    static const QSet<QString> integers{"int", "integer", "bigint", "smallint", "tinyint", "bit"};
    static const QSet<QString> decimals{"decimal", "numeric", "money", "smallmoney", "float", "real"};
    static const QSet<QString> texts{"varchar", "nvarchar", "char", "nchar", "text", "ntext"};
    if (datetimes.contains(t))
        return CastFamily::DateTime;
    if (t == QLatin1String("date"))
        return CastFamily::Date;
    if (integers.contains(t))
        return CastFamily::Integer;
    if (decimals.contains(t))
        return CastFamily::Decimal;
    if (texts.contains(t))
        return CastFamily::Text;
    throw Untranslatable(QStringLiteral("ukjent datatype %1").arg(t));
}

// Only ever called here for string literals, which are then read as datetimes.
void Analyzer::coerceToDateTime(Expr& e)
{
    e.asDateTime = true;
    e.type = Type::DateTime;
}

// e is compared with or stands beside other: a string beside a datetime is
// read as one; a number or other text beside a datetime has no sound rewrite.
void Analyzer::readAsDateTime(Expr& e, const Expr& other)
{
    // Acts only when other is a datetime and e is not; a Null or Unknown e passes untouched.
    if (other.type != Type::DateTime || e.type == Type::DateTime)
        return;
    if (isStringLiteral(e)) {
        coerceToDateTime(e);
        return;
    }
    if (e.type == Type::Number)
        throw Untranslatable(QStringLiteral("en dato kan ikke sammenlignes med et tall"));
    if (e.type == Type::Text)
        throw Untranslatable(QStringLiteral("en dato kan bare sammenlignes med en datotekst"));
}

void Analyzer::analyze(Statement& st)
{
    // Scope for VALUES rows, where no column can be named.
    Scope empty;
    switch (st.kind) {
    case Statement::Kind::Select:
        query(*st.query, nullptr);
        st.columns = st.query->columns;
        return;
    case Statement::Kind::Insert: {
        Source target = tableSource(st.table, {});
        std::vector<ResultColumn> targets;
        // Without a column list every catalog column is a target, in catalog order. For an unknown
        // table targets stay empty, and row counts are then not checked.
        if (st.insertColumns.empty()) {
            targets = target.columns;
        } else {
            for (const QString& name : st.insertColumns) {
                // A listed name missing from the table keeps Unknown, so its values are not
                // coerced.
                ResultColumn c{name, Type::Unknown};
                for (const ResultColumn& known : target.columns) {
                    if (known.name.compare(name, Qt::CaseInsensitive) == 0)
                        c.type = known.type;
                }
                targets.push_back(c);
            }
        }
        // Coerces the i-th value by its target column's type through a temporary column
        // expression; values past the target list are left alone.
        auto store = [&](Expr& value, size_t i) {
            if (i >= targets.size())
                return;
            ResultColumn c = targets[i];
            Expr slot(Expr::Kind::Column);
            slot.type = c.type;
            readAsDateTime(value, slot);
        };
        for (auto& row : st.values) {
            if (!targets.empty() && row.size() != targets.size())
                throw Untranslatable(QStringLiteral("antall verdier passer ikke med antall kolonner"));
            for (size_t i = 0; i < row.size(); ++i) {
                expr(*row[i], empty);
                store(*row[i], i);
            }
        }
        if (st.query) {
            query(*st.query, nullptr);
            // Only a lone plain SELECT lines its items up with the targets; the items of a union
            // are not coerced.
            if (st.query->terms.size() == 1 && st.query->terms.front().core) {
                auto& items = st.query->terms.front().core->items;
                for (size_t i = 0; i < items.size(); ++i) {
                    if (items[i].expr)
                        store(*items[i].expr, i);
                }
            }
        }
        for (const QString& out : st.output) {
            // '*' adds every table column; other names take their catalog type or Unknown.
            if (out == QLatin1String("*")) {
                st.columns.insert(st.columns.end(), target.columns.begin(), target.columns.end());
                continue;
            }
            ResultColumn c{out, Type::Unknown};
            for (const ResultColumn& known : target.columns) {
                if (known.name.compare(out, Qt::CaseInsensitive) == 0)
                    c.type = known.type;
            }
            st.columns.push_back(c);
        }
        return;
    }
    case Statement::Kind::Update: {
        Scope scope;
        // UPDATE and DELETE see only their target table, so its columns resolve unqualified.
        scope.sources.push_back(tableSource(st.table, {}));
        for (auto& [name, value] : st.assignments) {
            expr(*value, scope);
            Expr target(Expr::Kind::Column);
            target.name = name;
            // Resolving the assigned name yields the column's type, so a string assigned to a
            // datetime column is marked as a date.
            column(target, scope);
            readAsDateTime(*value, target);
        }
        if (st.where)
            expr(*st.where, scope);
        return;
    }
    case Statement::Kind::Delete: {
        Scope scope;
        scope.sources.push_back(tableSource(st.table, {}));
        if (st.where)
            expr(*st.where, scope);
        return;
    }
    }
}

Analyzer::Source Analyzer::tableSource(const QString& table, const QString& alias)
{
    Source s;
    s.name = alias.isEmpty() ? table : alias;
    s.isTable = true;
    // The catalog lookup always uses the table name; the alias only names the source within the
    // scope.
    if (const Catalog::Table* known = m_catalog.table(table))
        s.columns = known->columns;
    else
        m_unknownTable = true;
    return s;
}

void Analyzer::query(Query& q, const Scope* outer)
{
    // The ORDER BY of a lone SELECT is handled inside core, where both select aliases and FROM
    // columns are visible.
    const bool single = q.terms.size() == 1 && q.terms.front().core;
    for (size_t i = 0; i < q.terms.size(); ++i) {
        QueryTerm& t = q.terms[i];
        std::vector<ResultColumn> cols;
        if (t.core) {
            cols = core(*t.core, outer, single ? &q.orderBy : nullptr);
        } else {
            query(*t.nested, outer);
            cols = t.nested->columns;
        }
        if (i == 0) {
            q.columns = cols;
            continue;
        }
        if (cols.size() != q.columns.size())
            throw Untranslatable(QStringLiteral("delene av UNION har ulikt antall kolonner"));
        for (size_t c = 0; c < cols.size(); ++c) {
            // Later terms only refine a column's type. A DateTime always wins, and a Null or
            // Unknown so far takes the later type, but an Unknown later type never replaces one.
            // SELECT NULL UNION SELECT 'a' gives Text.
            if (cols[c].type == Type::DateTime || q.columns[c].type == Type::Null ||
                q.columns[c].type == Type::Unknown)
                q.columns[c].type = cols[c].type == Type::Unknown ? q.columns[c].type : cols[c].type;
        }
    }
    if (single)
        return;
    // ORDER BY of a union names its result columns.
    Scope none;
    // The union's ORDER BY can still reach an outer query's columns through this link.
    none.outer = outer;
    for (OrderItem& item : q.orderBy) {
        Expr& e = *item.expr;
        // An unqualified name takes the type of the union's result column of that name; literals
        // need no analysis.
        if (e.kind == Expr::Kind::Column && e.qualifier.isEmpty()) {
            for (const ResultColumn& c : q.columns) {
                if (c.name.compare(e.name, Qt::CaseInsensitive) == 0)
                    e.type = c.type;
            }
        } else if (e.kind != Expr::Kind::Literal) {
            expr(e, none);
        }
    }
}

std::vector<ResultColumn> Analyzer::core(SelectCore& c, const Scope* outer, std::vector<OrderItem>* orderBy)
{
    Scope scope;
    scope.outer = outer;
    // FROM is walked first so that TOP, WHERE, GROUP BY, HAVING and the select list can see its
    // sources.
    for (TableRefPtr& ref : c.from)
        addSource(*ref, scope, outer);
    if (c.top)
        expr(*c.top, scope);
    if (c.where)
        expr(*c.where, scope);
    for (ExprPtr& g : c.groupBy)
        expr(*g, scope);
    if (c.having)
        expr(*c.having, scope);
    std::vector<ResultColumn> cols;
    for (SelectItem& item : c.items) {
        if (item.star) {
            // A bare * is always accepted; t.* must match a source name or alias, compared
            // case-insensitively.
            bool found = item.starQualifier.isEmpty();
            for (const Source& s : scope.sources) {
                if (item.starQualifier.isEmpty() || s.name.compare(item.starQualifier, Qt::CaseInsensitive) == 0) {
                    cols.insert(cols.end(), s.columns.begin(), s.columns.end());
                    found = true;
                }
            }
            if (!found)
                throw Untranslatable(QStringLiteral("ukjent tabell %1 i %1.*").arg(item.starQualifier));
            continue;
        }
        expr(*item.expr, scope);
        QString name = item.alias;
        // An unaliased column keeps its own name, while other unaliased expressions get an empty
        // name.
        if (name.isEmpty() && item.expr->kind == Expr::Kind::Column)
            name = item.expr->name;
        cols.push_back(ResultColumn{name, item.expr->type});
    }
    if (orderBy) {
        for (OrderItem& o : *orderBy) {
            Expr& e = *o.expr;
            bool alias = false;
            // An unqualified ORDER BY name that matches a select alias takes that item's type and
            // text flag instead of a FROM column.
            if (e.kind == Expr::Kind::Column && e.qualifier.isEmpty()) {
                for (const SelectItem& item : c.items) {
                    if (!item.star && item.alias.compare(e.name, Qt::CaseInsensitive) == 0) {
                        e.type = item.expr->type;
                        e.textColumn = item.expr->textColumn;
                        alias = true;
                        break;
                    }
                }
            }
            // Anything else is resolved against the FROM scope.
            if (!alias && e.kind != Expr::Kind::Literal)
                expr(e, scope);
        }
    }
    return cols;
}

void Analyzer::addSource(TableRef& ref, Scope& scope, const Scope* outer)
{
    switch (ref.kind) {
    case TableRef::Kind::Table:
        scope.sources.push_back(tableSource(ref.table, ref.alias));
        return;
    case TableRef::Kind::Derived: {
        // A derived table is analysed with the outer scope only, so it cannot see the sources
        // beside it in this FROM.
        query(*ref.derived, outer);
        Source s;
        s.name = ref.alias;
        s.columns = ref.derived->columns;
        scope.sources.push_back(std::move(s));
        return;
    }
    // Both sides of a join are added before ON is analysed, so ON sees them and any earlier FROM
    // items.
    case TableRef::Kind::Join:
        addSource(*ref.left, scope, outer);
        addSource(*ref.right, scope, outer);
        if (ref.on)
            expr(*ref.on, scope);
        return;
    }
}

void Analyzer::column(Expr& e, const Scope& scope)
{
    // Searches the innermost scope first and then each outer one, so a correlated subquery finds
    // the enclosing query's columns; the first match wins.
    for (const Scope* s = &scope; s; s = s->outer) {
        for (const Source& source : s->sources) {
            if (!e.qualifier.isEmpty() && source.name.compare(e.qualifier, Qt::CaseInsensitive) != 0)
                continue;
            for (const ResultColumn& c : source.columns) {
                if (c.name.compare(e.name, Qt::CaseInsensitive) == 0) {
                    e.type = c.type;
                    // textColumn is set only for Text columns of catalog tables, never for derived
                    // queries.
                    e.textColumn = source.isTable && c.type == Type::Text;
                    return;
                }
            }
            if (!e.qualifier.isEmpty())
                return; // the table is known, the column is not: the backend says so
        }
    }
}

void Analyzer::expr(Expr& e, const Scope& scope)
{
    using Kind = Expr::Kind;
    switch (e.kind) {
    case Kind::Literal:
        // Literals are typed by their token alone: a string is Text, anything else Number.
        e.type = e.stringLiteral ? Type::Text : Type::Number;
        return;
    case Kind::Null:
        e.type = Type::Null;
        return;
    case Kind::Star:
        return;
    case Kind::Now:
        e.type = Type::DateTime;
        return;
    case Kind::Column:
        column(e, scope);
        return;
    case Kind::Unary:
        expr(*e.args[0], scope);
        // A sign always gives Number and is refused on a date.
        if (e.args[0]->type == Type::DateTime)
            throw Untranslatable(QStringLiteral("fortegn foran en dato"));
        e.type = Type::Number;
        return;
    case Kind::Binary: {
        Expr& a = *e.args[0];
        Expr& b = *e.args[1];
        expr(a, scope);
        expr(b, scope);
        const bool aDate = a.type == Type::DateTime;
        const bool bDate = b.type == Type::DateTime;
        if (aDate || bDate) {
            const Expr& other = aDate ? b : a;
            const bool plusMinus = e.op == QLatin1String("+") || e.op == QLatin1String("-");
            // Allowed are date + n, n + date and date - n. Rejected are any other operator, two
            // dates, and n - date.
            if (!plusMinus || (aDate && bDate) || (bDate && e.op == QLatin1String("-")))
                throw Untranslatable(QStringLiteral("denne regningen med datoer støttes ikke"));
            // Text beside a date is refused, while Null and Unknown operands are accepted.
            if (other.type == Type::Text)
                throw Untranslatable(QStringLiteral("en dato pluss en tekst"));
            e.dateArithmetic = true;
            e.type = Type::DateTime;
            return;
        }
        // + becomes concatenation when one side is Text and neither is Number, so Text + Unknown
        // concatenates but Text + Number stays arithmetic.
        if (e.op == QLatin1String("+") && (a.type == Type::Text || b.type == Type::Text) &&
            a.type != Type::Number && b.type != Type::Number) {
            e.concatenation = true;
            e.type = Type::Text;
            return;
        }
        e.type = Type::Number;
        return;
    }
    case Kind::Compare: {
        expr(*e.args[0], scope);
        expr(*e.args[1], scope);
        // Coercion runs both ways, so the literal side is marked whichever side holds the date.
        readAsDateTime(*e.args[0], *e.args[1]);
        readAsDateTime(*e.args[1], *e.args[0]);
        e.type = Type::Number;
        return;
    }
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
    case Kind::Like:
    case Kind::IsNull:
        for (ExprPtr& a : e.args)
            expr(*a, scope);
        e.type = Type::Number;
        return;
    case Kind::Between: {
        for (ExprPtr& a : e.args)
            expr(*a, scope);
        // Each bound is checked against the tested value and the value against each bound, so with
        // a datetime x both string bounds become dates.
        for (int i = 1; i <= 2; ++i) {
            readAsDateTime(*e.args[size_t(i)], *e.args[0]);
            readAsDateTime(*e.args[0], *e.args[size_t(i)]);
        }
        e.type = Type::Number;
        return;
    }
    case Kind::InList:
        for (ExprPtr& a : e.args)
            expr(*a, scope);
        // Only list items are coerced toward the tested value, not the reverse.
        for (size_t i = 1; i < e.args.size(); ++i)
            readAsDateTime(*e.args[i], *e.args[0]);
        e.type = Type::Number;
        return;
    case Kind::InQuery:
    case Kind::Exists:
    case Kind::Subquery:
        // The left side of IN is analysed in this scope, and the subquery gets this scope as its
        // outer one, which lets it reference these columns.
        if (!e.args.empty())
            expr(*e.args[0], scope);
        query(*e.query, &scope);
        if (e.kind == Kind::Subquery) {
            // A scalar subquery must give exactly one column, whose type becomes the expression's
            // type.
            if (e.query->columns.size() != 1)
                throw Untranslatable(QStringLiteral("en delspørring som verdi må gi én kolonne"));
            e.type = e.query->columns.front().type;
        } else {
            e.type = Type::Number;
        }
        return;
    case Kind::Function:
        function(e, scope);
        return;
    case Kind::Cast:
        expr(*e.args[0], scope);
        cast(e);
        return;
    case Kind::Case:
        for (ExprPtr& a : e.args)
            expr(*a, scope);
        caseExpr(e);
        return;
    }
}

void Analyzer::function(Expr& e, const Scope& scope)
{
    const QString& f = e.op;
    // The first argument of DATEADD and DATEDIFF is skipped and never resolved as a column.
    const bool unitFirst = f == QLatin1String("dateadd") || f == QLatin1String("datediff");
    for (size_t i = unitFirst ? 1 : 0; i < e.args.size(); ++i)
        expr(*e.args[i], scope);
    // Arity is checked after the arguments are analysed, so an argument's own error is thrown
    // first.
    auto arity = [&](size_t low, size_t high) {
        if (e.args.size() < low || e.args.size() > high)
            throw Untranslatable(QStringLiteral("feil antall argumenter til %1").arg(f));
    };
    static const QSet<QString> numbers{"len", "datalength", "year", "month", "day", "abs", "round"};
    static const QSet<QString> texts{"upper", "lower", "ltrim", "rtrim", "trim", "substring", "left", "right"};
    if (f == QLatin1String("count")) {
        arity(1, 1);
        e.type = Type::Number;
    } else if (f == QLatin1String("sum") || f == QLatin1String("avg")) {
        arity(1, 1);
        if (e.args[0]->type == Type::DateTime)
            throw Untranslatable(QStringLiteral("%1 av datoer").arg(f));
        e.type = Type::Number;
    } else if (f == QLatin1String("min") || f == QLatin1String("max")) {
        arity(1, 1);
        // MIN and MAX keep their argument's type, so MAX of a datetime column stays DateTime.
        e.type = e.args[0]->type;
    } else if (f == QLatin1String("isnull") || f == QLatin1String("coalesce") || f == QLatin1String("nullif")) {
        if (f == QLatin1String("coalesce"))
            arity(2, 64);
        else
            arity(2, 2);
        // The result takes the first concrete argument type. Any DateTime argument instead makes
        // it DateTime and marks string literals among the others, while a Number or Text beside it
        // throws.
        Type type = Type::Unknown;
        for (const ExprPtr& a : e.args)
            type = firstKnown(type, a->type);
        const bool anyDate = std::any_of(e.args.begin(), e.args.end(),
                                         [](const ExprPtr& a) { return a->type == Type::DateTime; });
        if (anyDate) {
            type = Type::DateTime;
            Expr date(Expr::Kind::Now);
            date.type = Type::DateTime;
            for (ExprPtr& a : e.args) {
                if (a->type != Type::Null)
                    readAsDateTime(*a, date);
            }
        }
        e.type = type;
    } else if (f == QLatin1String("dateadd")) {
        arity(3, 3);
        // The third argument is the date: a string literal there becomes a datetime, and anything
        // other than DateTime or Unknown is refused.
        if (isStringLiteral(*e.args[2]))
            coerceToDateTime(*e.args[2]);
        if (e.args[2]->type != Type::DateTime && e.args[2]->type != Type::Unknown)
            throw Untranslatable(QStringLiteral("DATEADD venter en dato"));
        e.type = Type::DateTime;
    } else if (f == QLatin1String("datediff")) {
        arity(3, 3);
        // In DATEDIFF both date arguments have string literals coerced; their other types are not
        // checked.
        for (size_t i = 1; i < 3; ++i) {
            if (isStringLiteral(*e.args[i]))
                coerceToDateTime(*e.args[i]);
        }
        e.type = Type::Number;
    } else if (numbers.contains(f)) {
        // ROUND takes one or two arguments, the others exactly one.
        arity(1, f == QLatin1String("round") ? 2 : 1);
        e.type = Type::Number;
    } else if (texts.contains(f)) {
        const bool sub = f == QLatin1String("substring");
        const bool side = f == QLatin1String("left") || f == QLatin1String("right");
        // SUBSTRING needs three arguments, LEFT and RIGHT two, and the rest one.
        arity(sub ? 3 : side ? 2 : 1, sub ? 3 : side ? 2 : 1);
        e.type = Type::Text;
    } else {
        throw Untranslatable(QStringLiteral("ukjent funksjon %1").arg(f));
    }
}

void Analyzer::cast(Expr& e)
{
    Expr& value = *e.args[0];
    switch (castFamily(e.op)) {
    case CastFamily::DateTime:
    case CastFamily::Date:
        // Only a string literal can become a date; Null, Unknown or an existing date pass through.
        if (isStringLiteral(value))
            coerceToDateTime(value);
        else if (value.type == Type::Number || value.type == Type::Text)
            throw Untranslatable(QStringLiteral("bare datotekster og datoer kan gjøres om til dato"));
        e.type = Type::DateTime;
        return;
    case CastFamily::Integer:
    case CastFamily::Decimal:
        if (value.type == Type::DateTime)
            throw Untranslatable(QStringLiteral("en dato kan ikke gjøres om til et tall"));
        e.type = Type::Number;
        return;
    case CastFamily::Text:
        if (value.type == Type::DateTime)
            throw Untranslatable(QStringLiteral("en dato kan ikke gjøres om til tekst her"));
        e.type = Type::Text;
        return;
    }
}

void Analyzer::caseExpr(Expr& e)
{
    // Results: every THEN, and the ELSE.
    const size_t first = e.hasOperand ? 1 : 0;
    std::vector<Expr*> results;
    std::vector<Expr*> whens;
    // With an operand, args[0] is that operand; WHEN/THEN pairs follow, and an ELSE comes last.
    // CASE x WHEN a THEN b ELSE c END has args x,a,b,c, so first 1 and end 3 give one pair (a,b)
    // and results b,c.
    const size_t end = e.hasElse ? e.args.size() - 1 : e.args.size();
    for (size_t i = first; i + 1 < end; i += 2) {
        whens.push_back(e.args[i].get());
        results.push_back(e.args[i + 1].get());
    }
    if (e.hasElse)
        results.push_back(e.args.back().get());
    // Each WHEN value is compared with the operand, so coercion runs both ways as in a comparison.
    if (e.hasOperand) {
        for (Expr* w : whens) {
            readAsDateTime(*w, *e.args[0]);
            readAsDateTime(*e.args[0], *w);
        }
    }
    Type type = Type::Unknown;
    for (Expr* r : results)
        type = firstKnown(type, r->type);
    const bool anyDate = std::any_of(results.begin(), results.end(), [](Expr* r) { return r->type == Type::DateTime; });
    // As in COALESCE, any DateTime result makes the whole CASE a datetime and string-literal
    // results are read as dates.
    if (anyDate) {
        Expr date(Expr::Kind::Now);
        date.type = Type::DateTime;
        for (Expr* r : results) {
            if (r->type != Type::Null)
                readAsDateTime(*r, date);
        }
        type = Type::DateTime;
    }
    e.type = type;
}

} // namespace host::db::dialect
