/*
 * Turns an analyzed Statement back into SQL text for a Target, which supplies identifier quoting,
 * parameter placeholders and the backend forms for collation, date arithmetic, concatenation,
 * LIKE, functions and casts. No literal is written into the SQL except those recorded as inlined.
 * Every other literal, and getdate(), becomes a Slot appended to Rewritten::bindings as it is
 * emitted, and its placeholder is built from that slot's 1-based position. The order of expr calls
 * therefore decides the numbering, which is why operands are emitted into separate locals before
 * being joined. writeSql also records each result column's name and whether it is a datetime.
 */
#include "host/db/dialect/Emitter.h"

#include "host/db/dialect/Errors.h"

namespace host::db::dialect {

namespace {

// Numbers and datetimes sort and compare by value, so they are never wrapped in the text
// collation.
bool isOrdinalOrNumber(Type t) { return t == Type::Number || t == Type::DateTime; }

class Emitter {
public:
    Emitter(const Lexed& lexed, const Target& target, Rewritten& out) : m_lexed(lexed), m_target(target), m_out(out) {}

    QString statement(const Statement& st)
    {
        switch (st.kind) {
        case Statement::Kind::Select:
            return query(*st.query);
        case Statement::Kind::Insert: {
            // Emits INSERT ... SELECT when a query is present, and a VALUES list otherwise.
            // DEFAULT VALUES takes precedence over both.
            QString sql = QLatin1String("INSERT INTO ") + id(st.table);
            if (!st.insertColumns.empty()) {
                QStringList cols;
                for (const QString& c : st.insertColumns)
                    cols << id(c);
                sql += QLatin1String(" (") + cols.join(QLatin1String(", ")) + QLatin1Char(')');
            }
            if (st.defaultValues) {
                sql += QLatin1String(" DEFAULT VALUES");
            } else if (st.query) {
                sql += QLatin1Char(' ') + query(*st.query);
            } else {
                QStringList rows;
                for (const auto& row : st.values) {
                    QStringList values;
                    for (const ExprPtr& v : row)
                        values << expr(*v);
                    rows << QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
                }
                sql += QLatin1String(" VALUES ") + rows.join(QLatin1String(", "));
            }
            // OUTPUT inserted.<col> is written as RETURNING. A "*" entry is passed through
            // unquoted, since quoting it would name a column called *.
            if (!st.output.empty()) {
                QStringList cols;
                for (const QString& c : st.output)
                    cols << (c == QLatin1String("*") ? c : id(c));
                sql += QLatin1String(" RETURNING ") + cols.join(QLatin1String(", "));
            }
            return sql;
        }
        case Statement::Kind::Update: {
            QStringList sets;
            for (const auto& [column, value] : st.assignments)
                sets << id(column) + QLatin1String(" = ") + expr(*value);
            QString sql = QLatin1String("UPDATE ") + id(st.table) + QLatin1String(" SET ") +
                sets.join(QLatin1String(", "));
            if (st.where)
                sql += QLatin1String(" WHERE ") + expr(*st.where);
            return sql;
        }
        case Statement::Kind::Delete: {
            QString sql = QLatin1String("DELETE FROM ") + id(st.table);
            if (st.where)
                sql += QLatin1String(" WHERE ") + expr(*st.where);
            return sql;
        }
        }
        // Reached only if kind holds a value outside the enumeration.
        return {};
    }

private:
    QString id(const QString& name) const { return m_target.identifier(name); }

    // Records the slot first, so the index given to the Target is the new slot's 1-based position.
    // The bare flag is passed through unchanged.
    QString param(int literal, SlotKind kind, bool bare)
    {
        m_out.bindings.push_back(Slot{kind, literal});
        return m_target.parameter(int(m_out.bindings.size()), kind, bare);
    }

    // Writes the literal's own source text into the SQL and records its index in inlined, so it
    // gets no binding slot.
    QString inlineLiteral(int literal)
    {
        m_out.inlined.push_back(literal);
        return m_lexed.literalText(literal).toString();
    }

    // Yields _q1, _q2, ... from a per-emitter counter, so wrapped union terms in one statement
    // never share an alias.
    QString derivedAlias() { return id(QStringLiteral("_q%1").arg(++m_derived)); }

    // ---- queries ---------------------------------------------------------
    QString query(const Query& q)
    {
        // A lone SELECT takes the ORDER BY into core, so it lands before that core's LIMIT.
        if (q.terms.size() == 1 && q.terms.front().core)
            return core(*q.terms.front().core, &q.orderBy);
        QStringList parts;
        for (const QueryTerm& t : q.terms) {
            // A term with TOP, or a parenthesised query, is wrapped as a derived table so its own
            // LIMIT applies to that term only and not to the whole union.
            if (t.core && !t.core->top)
                parts << core(*t.core, nullptr);
            else
                parts << QLatin1String("SELECT * FROM (") + (t.core ? core(*t.core, nullptr) : query(*t.nested)) +
                        QLatin1String(") AS ") + derivedAlias();
        }
        QString sql = parts.front();
        for (size_t i = 1; i < size_t(parts.size()); ++i)
            sql += (q.unionAll[i - 1] ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ")) + parts[qsizetype(i)];
        return sql + orderBy(q.orderBy);
    }

    QString orderBy(const std::vector<OrderItem>& items)
    {
        if (items.empty())
            return {};
        QStringList terms;
        for (const OrderItem& item : items) {
            const Expr& e = *item.expr;
            QString term;
            // A bare number in ORDER BY names a result column by position, so it is inlined as
            // text instead of becoming a bound value.
            if (e.kind == Expr::Kind::Literal && !e.stringLiteral)
                term = inlineLiteral(e.literal); // a result column's position
            else if (isOrdinalOrNumber(e.type))
                term = expr(e);
            else
                term = m_target.collateText(expr(e));
            // Everything that is neither a number nor a datetime, including Unknown types, is
            // sorted under the text collation.
            terms << m_target.orderItem(term, item.descending);
        }
        return QLatin1String(" ORDER BY ") + terms.join(QLatin1String(", "));
    }

    QString core(const SelectCore& c, const std::vector<OrderItem>* order)
    {
        QString sql = QStringLiteral("SELECT ");
        if (c.distinct)
            sql += QLatin1String("DISTINCT ");
        QStringList items;
        for (const SelectItem& item : c.items) {
            if (item.star) {
                items << (item.starQualifier.isEmpty() ? QStringLiteral("*") : id(item.starQualifier) + QLatin1String(".*"));
                continue;
            }
            // Select items are emitted with bare set, and so are THEN and ELSE branches, function
            // arguments and the value a datetime cast passes through.
            QString text = expr(*item.expr, true);
            if (!item.alias.isEmpty())
                text += QLatin1String(" AS ") + id(item.alias);
            items << text;
        }
        sql += items.join(QLatin1String(", "));
        if (!c.from.empty()) {
            QStringList from;
            for (const TableRefPtr& ref : c.from)
                from << tableRef(*ref);
            sql += QLatin1String(" FROM ") + from.join(QLatin1String(", "));
        }
        if (c.where)
            sql += QLatin1String(" WHERE ") + expr(*c.where);
        if (!c.groupBy.empty()) {
            QStringList groups;
            for (const ExprPtr& g : c.groupBy)
                groups << (g->type == Type::Text && !g->textColumn ? m_target.collateText(expr(*g)) : expr(*g));
            sql += QLatin1String(" GROUP BY ") + groups.join(QLatin1String(", "));
        }
        if (c.having)
            sql += QLatin1String(" HAVING ") + expr(*c.having);
        if (order)
            sql += orderBy(*order);
        // TOP becomes LIMIT and is appended after ORDER BY, the order the output SQL requires.
        if (c.top)
            sql += QLatin1String(" LIMIT ") + expr(*c.top);
        return sql;
    }

    QString tableRef(const TableRef& ref)
    {
        switch (ref.kind) {
        case TableRef::Kind::Table: {
            QString sql = id(ref.table);
            if (!ref.alias.isEmpty())
                sql += QLatin1String(" AS ") + id(ref.alias);
            return sql;
        }
        case TableRef::Kind::Derived:
            return QLatin1Char('(') + query(*ref.derived) + QLatin1String(") AS ") + id(ref.alias);
        case TableRef::Kind::Join: {
            // Joins associate to the left, so a joined left side needs no
            // brackets; a joined right side keeps them.
            QString right = tableRef(*ref.right);
            if (ref.right->kind == TableRef::Kind::Join)
                right = QLatin1Char('(') + right + QLatin1Char(')');
            QString sql = tableRef(*ref.left) + QLatin1Char(' ') + ref.joinType + QLatin1String(" JOIN ") + right;
            // A join without ON, such as CROSS, is written without one.
            if (ref.on)
                sql += QLatin1String(" ON ") + expr(*ref.on);
            return sql;
        }
        }
        return {};
    }

    // ---- expressions -----------------------------------------------------
    // Text beside text: compared case-insensitively, as the host's server
    // does; a table's text column already carries that collation.
    QString comparedLeft(const Expr& left, const std::vector<const Expr*>& others)
    {
        // Collation is added only when some operand is text, none is a table's text column, and
        // none is a number or datetime. For example, 'a' = 'b' is wrapped, while name = 'b' with
        // name a text column is not. Only the left operand is wrapped.
        bool text = left.type == Type::Text;
        bool column = left.textColumn;
        bool other = isOrdinalOrNumber(left.type);
        for (const Expr* o : others) {
            text = text || o->type == Type::Text;
            column = column || o->textColumn;
            other = other || isOrdinalOrNumber(o->type);
        }
        // The left operand is emitted before the caller emits the rest, keeping binding order
        // equal to text order.
        const QString sql = expr(left);
        return text && !column && !other ? m_target.collateText(sql) : sql;
    }

    QString expr(const Expr& e, bool bare = false)
    {
        using Kind = Expr::Kind;
        switch (e.kind) {
        case Kind::Literal:
            if (e.asDateTime)
                return param(e.literal, SlotKind::DateTime, bare);
            if (e.stringLiteral)
                return param(e.literal, SlotKind::Text, bare);
            return param(e.literal, m_lexed.isDecimal(e.literal) ? SlotKind::Decimal : SlotKind::Integer, bare);
        case Kind::Null:
            return QStringLiteral("NULL");
        case Kind::Now:
            return param(-1, SlotKind::Now, bare);
        case Kind::Star:
            return QStringLiteral("*");
        case Kind::Column:
            return e.qualifier.isEmpty() ? id(e.name) : id(e.qualifier) + QLatin1Char('.') + id(e.name);
        case Kind::Unary:
            return QLatin1Char('(') + e.op + expr(*e.args[0]) + QLatin1Char(')');
        case Kind::Binary: {
            const Expr& a = *e.args[0];
            const Expr& b = *e.args[1];
            // Both operands are emitted in source order, so their slots keep that order. The
            // datetime side is then passed first to addDays, and "-" asks for days to be
            // subtracted.
            if (e.dateArithmetic) {
                const bool dateFirst = a.type == Type::DateTime;
                const QString left = expr(a);
                const QString right = expr(b);
                return m_target.addDays(dateFirst ? left : right, dateFirst ? right : left, e.op == QLatin1String("-"));
            }
            const QString left = expr(a);
            const QString right = expr(b);
            if (e.concatenation)
                return m_target.concat(left, right);
            return QLatin1Char('(') + left + QLatin1Char(' ') + e.op + QLatin1Char(' ') + right + QLatin1Char(')');
        }
        case Kind::Compare: {
            // Separate statements fix the order in which slots are added; operands of one +
            // expression carry no such guarantee.
            const QString left = comparedLeft(*e.args[0], {e.args[1].get()});
            const QString right = expr(*e.args[1]);
            return left + QLatin1Char(' ') + e.op + QLatin1Char(' ') + right;
        }
        case Kind::And:
        case Kind::Or:
        {
            const QString left = expr(*e.args[0]);
            const QString right = expr(*e.args[1]);
            return QLatin1Char('(') + left + (e.kind == Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ")) +
                right + QLatin1Char(')');
        }
        case Kind::Not:
            return QLatin1String("NOT (") + expr(*e.args[0]) + QLatin1Char(')');
        case Kind::Between: {
            const QString value = comparedLeft(*e.args[0], {e.args[1].get(), e.args[2].get()});
            const QString low = expr(*e.args[1]);
            const QString high = expr(*e.args[2]);
            return QLatin1Char('(') + value + (e.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ")) +
                low + QLatin1String(" AND ") + high + QLatin1Char(')');
        }
        case Kind::InList: {
            std::vector<const Expr*> items;
            for (size_t i = 1; i < e.args.size(); ++i)
                items.push_back(e.args[i].get());
            const QString value = comparedLeft(*e.args[0], items);
            QStringList list;
            for (const Expr* item : items)
                list << expr(*item);
            return value + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) +
                list.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        case Kind::InQuery:
        {
            const QString value = expr(*e.args[0]);
            return value + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) + query(*e.query) +
                QLatin1Char(')');
        }
        case Kind::Like: {
            const QString value = expr(*e.args[0]);
            const QString pattern = expr(*e.args[1]);
            // An escape is present only as a third argument; otherwise an empty string is passed
            // to the Target.
            const QString escape = e.args.size() > 2 ? expr(*e.args[2]) : QString();
            return QLatin1Char('(') + m_target.like(value, pattern, escape, e.negated) + QLatin1Char(')');
        }
        case Kind::IsNull:
            return QLatin1Char('(') + expr(*e.args[0]) +
                (e.negated ? QLatin1String(" IS NOT NULL)") : QLatin1String(" IS NULL)"));
        case Kind::Exists:
            return QLatin1String("EXISTS (") + query(*e.query) + QLatin1Char(')');
        case Kind::Subquery:
            return QLatin1Char('(') + query(*e.query) + QLatin1Char(')');
        case Kind::Function:
            return function(e);
        case Kind::Cast:
            return cast(e, bare);
        case Kind::Case: {
            QString sql = QStringLiteral("CASE");
            size_t i = 0;
            if (e.hasOperand)
                sql += QLatin1Char(' ') + expr(*e.args[i++]);
            // The ELSE, when present, is the last argument. Pairs are read up to it, so i + 1 <
            // end keeps a lone trailing argument out of the WHEN/THEN pairs.
            const size_t end = e.hasElse ? e.args.size() - 1 : e.args.size();
            for (; i + 1 < end; i += 2) {
                sql += QLatin1String(" WHEN ") + expr(*e.args[i]);
                sql += QLatin1String(" THEN ") + expr(*e.args[i + 1], true);
            }
            if (e.hasElse)
                sql += QLatin1String(" ELSE ") + expr(*e.args.back(), true);
            return sql + QLatin1String(" END");
        }
        }
        return {};
    }

    QString function(const Expr& e)
    {
        // Aggregates keep their lower-case name and DISTINCT and are written directly. Every other
        // function goes through the Target, which cannot express DISTINCT, so that case throws.
        static const QStringList aggregates{"count", "sum", "min", "max", "avg"};
        if (aggregates.contains(e.op)) {
            QStringList args;
            for (const ExprPtr& a : e.args)
                args << expr(*a);
            return e.op + QLatin1Char('(') + (e.distinct ? QLatin1String("DISTINCT ") : QLatin1String("")) +
                args.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        if (e.distinct)
            throw Untranslatable(QStringLiteral("DISTINCT i %1").arg(e.op));
        QStringList args;
        // For dateadd and datediff the first argument is the unit, written from the node's name as
        // is, with no quoting and no binding.
        const bool unitFirst = e.op == QLatin1String("dateadd") || e.op == QLatin1String("datediff");
        for (size_t i = 0; i < e.args.size(); ++i)
            args << (unitFirst && i == 0 ? e.args[0]->name : expr(*e.args[i], true));
        return m_target.function(e.op, args);
    }

    QString cast(const Expr& e, bool bare)
    {
        const Expr& value = *e.args[0];
        // castFamily throws Untranslatable for an unsupported type, even when the cast would
        // otherwise be dropped.
        const CastFamily family = castFamily(e.op);
        QStringList typeArgs;
        // Cast sizes are written as source text but not added to inlined here, because the parser
        // already listed them in the statement's inlined, which writeSql copies.
        for (int literal : e.typeArgs)
            typeArgs << m_lexed.literalText(literal).toString();
        // Casting something already a datetime, or read as one, to a datetime emits the value
        // alone, keeping its bare flag.
        if (family == CastFamily::DateTime && (value.asDateTime || value.type == Type::DateTime))
            return expr(value, bare);
        return m_target.cast(expr(value), family, typeArgs);
    }

    const Lexed& m_lexed;
    const Target& m_target;
    Rewritten& m_out;
    int m_derived = 0;
};

} // namespace

Rewritten writeSql(const Statement& statement, const Lexed& lexed, const Target& target)
{
    Rewritten out;
    // Starts from the parser's inlined literals; ORDER BY positions are appended while emitting.
    out.inlined = statement.inlined;
    Emitter emitter(lexed, target, out);
    out.sql = emitter.statement(statement);
    // datetimeColumns and columnNames are filled in step, one entry per result column in order.
    for (const ResultColumn& c : statement.columns) {
        out.datetimeColumns.push_back(c.type == Type::DateTime);
        out.columnNames << c.name;
    }
    return out;
}

} // namespace host::db::dialect
