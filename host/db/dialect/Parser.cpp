/*
 * Parses one lexed statement by recursive descent into a Statement: SELECT (possibly parenthesised
 * or joined by UNION), INSERT, UPDATE or DELETE. A single cursor, m_pos, moves through the token
 * list, which must have been lexed with tokens so that it ends in End. Expressions go down through
 * OR, AND, NOT, predicates (comparison, BETWEEN, IN, LIKE, IS NULL), additive, multiplicative and
 * unary operators to primaries, each level calling the one below for its operands. Along the way
 * m_inlined collects the literals that are written into the SQL text rather than bound: string
 * aliases and datatype sizes. parse hands that list on as Statement::inlined. Constructs outside
 * the dialect throw Untranslatable through fail, with the offending token named.
 */
#include "host/db/dialect/Parser.h"

#include "host/db/dialect/Errors.h"

#include <QSet>

namespace host::db::dialect {

namespace {

using K = Token::Kind;

// Words that end an expression or a name instead of being an alias.
const QSet<QString>& reservedWords()
{
    // Membership is tested on the lower-cased word, so keywords are reserved in any case. Words
    // not listed, such as percent, inserted or max, can still be names and are caught by isWord
    // where they matter.
    static const QSet<QString> words{
        "select", "from",   "where",   "group",  "order", "having", "union",  "join",    "inner",  "left",
        "right",  "full",   "outer",   "cross",  "on",    "and",    "or",     "not",     "as",     "top",
        "distinct", "all",  "by",      "in",     "is",    "null",   "like",   "between", "exists", "case",
        "when",   "then",   "else",    "end",    "set",   "values", "into",   "output",  "insert", "update",
        "delete", "asc",    "desc",    "escape", "with",  "option", "except", "intersect", "default"};
    return words;
}

class Parser {
public:
    explicit Parser(const Lexed& lexed) : m_lexed(lexed) {}

    Statement statement()
    {
        Statement st;
        if (isWord("insert"))
            insert(st);
        else if (isWord("update"))
            update(st);
        else if (isWord("delete"))
            remove(st);
        else if (isWord("select") || isSymbol("(")) {
            st.kind = Statement::Kind::Select;
            st.query = query();
        } else
            fail(QStringLiteral("venter SELECT, INSERT, UPDATE eller DELETE"));
        bool separated = false;
        // Trailing semicolons are allowed. Any token after them means a second statement and gets
        // its own error; other leftover tokens are reported as unexpected.
        while (isSymbol(";")) {
            separated = true;
            ++m_pos;
        }
        if (peek().kind != K::End) {
            if (separated)
                throw Untranslatable(QStringLiteral("flere setninger i én tekst"));
            unexpected();
        }
        return st;
    }

private:
    // ---- tokens ----------------------------------------------------------
    const Token& peek(int ahead = 0) const
    {
        // The index is clamped to the last token, End, so lookahead past the end keeps returning
        // End instead of reading out of range.
        const size_t i = std::min(m_pos + size_t(ahead), m_lexed.tokens.size() - 1);
        return m_lexed.tokens[i];
    }
    QStringView text(const Token& t) const { return m_lexed.tokenText(t); }
    bool isWord(const char* word, int ahead = 0) const
    {
        const Token& t = peek(ahead);
        // Keywords match case-insensitively and only as Word tokens, so a quoted [select] is never
        // a keyword and can serve as a name.
        return t.kind == K::Word && text(t).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* symbol, int ahead = 0) const
    {
        const Token& t = peek(ahead);
        return t.kind == K::Symbol && text(t) == QLatin1String(symbol);
    }
    bool acceptWord(const char* word)
    {
        if (!isWord(word))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptSymbol(const char* symbol)
    {
        if (!isSymbol(symbol))
            return false;
        ++m_pos;
        return true;
    }
    void expectWord(const char* word)
    {
        if (!acceptWord(word))
            fail(QStringLiteral("mangler %1").arg(QLatin1String(word).toString().toUpper()));
    }
    void expectSymbol(const char* symbol)
    {
        if (!acceptSymbol(symbol))
            fail(QStringLiteral("mangler '%1'").arg(QLatin1String(symbol)));
    }
    bool isReserved(const Token& t) const
    {
        return t.kind == K::Word && reservedWords().contains(text(t).toString().toLower());
    }
    bool isName(const Token& t) const { return (t.kind == K::Word && !isReserved(t)) || t.kind == K::Quoted; }

    [[noreturn]] void fail(const QString& why) const
    {
        const Token& t = peek();
        // The message names the current token, or the end of the text when the cursor is on End.
        const QString at = t.kind == K::End ? QStringLiteral("slutten") : QStringLiteral("'%1'").arg(text(t));
        throw Untranslatable(QStringLiteral("%1 ved %2").arg(why, at));
    }
    [[noreturn]] void unexpected() const { fail(QStringLiteral("uventet")); }

    // Accepts an unreserved word or any quoted identifier, and returns its unquoted text.
    QString name()
    {
        const Token& t = peek();
        if (!isName(t))
            fail(QStringLiteral("venter et navn"));
        ++m_pos;
        return m_lexed.name(t);
    }

    // a.b.c, c..name, [x].y; empty parts allowed between dots.
    // endsWithStar: the name is followed by ".*" (q.*), left at the "*".
    std::vector<QString> multipartName(bool* endsWithStar = nullptr)
    {
        // The first dot of a pair is consumed by the loop, and the second, still under the cursor,
        // adds an empty part. So c..lager gives {c, "", lager}.
        std::vector<QString> parts{name()};
        while (isSymbol(".")) {
            ++m_pos;
            if (isSymbol(".")) {
                parts.emplace_back();
                continue;
            }
            // When a caller asks about .*, the * is left unconsumed for that caller; without the
            // flag, q.* is an error here.
            if (isSymbol("*")) {
                if (!endsWithStar)
                    unexpected();
                *endsWithStar = true;
                break;
            }
            parts.push_back(name());
        }
        return parts;
    }

    // ---- statements ------------------------------------------------------
    QString tableName()
    {
        // Up to three parts are allowed, and only the last is kept: db.dbo.t gives t, and a.b.c.d
        // fails.
        std::vector<QString> parts = multipartName();
        if (parts.size() > 3 || parts.back().isEmpty())
            fail(QStringLiteral("ugyldig tabellnavn"));
        return parts.back();
    }

    void insert(Statement& st)
    {
        st.kind = Statement::Kind::Insert;
        expectWord("insert");
        // INTO is optional. The column list, OUTPUT and then DEFAULT VALUES, VALUES rows or a
        // query must come in this order.
        acceptWord("into");
        st.table = tableName();
        if (acceptSymbol("(")) {
            do {
                st.insertColumns.push_back(columnName());
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptWord("output")) {
            do {
                // OUTPUT accepts only inserted.column or inserted.*, the latter stored as the
                // single entry "*".
                if (!isWord("inserted"))
                    fail(QStringLiteral("OUTPUT støtter bare inserted.<kolonne>"));
                ++m_pos;
                expectSymbol(".");
                if (acceptSymbol("*"))
                    st.output.push_back(QStringLiteral("*"));
                else
                    st.output.push_back(name());
            } while (acceptSymbol(","));
        }
        if (acceptWord("default")) {
            expectWord("values");
            st.defaultValues = true;
        } else if (acceptWord("values")) {
            // Each parenthesised row becomes one entry of values, so VALUES (1,2),(3,4) gives two
            // rows of two expressions.
            do {
                expectSymbol("(");
                std::vector<ExprPtr> row;
                do {
                    row.push_back(expression());
                } while (acceptSymbol(","));
                expectSymbol(")");
                st.values.push_back(std::move(row));
            } while (acceptSymbol(","));
        } else if (isWord("select") || isSymbol("(")) {
            st.query = query();
        } else {
            fail(QStringLiteral("venter VALUES eller SELECT"));
        }
    }

    // A column in an insert list or a SET: a qualifier is dropped.
    QString columnName()
    {
        // The qualifier is dropped: t.col gives col.
        std::vector<QString> parts = multipartName();
        if (parts.back().isEmpty())
            fail(QStringLiteral("ugyldig kolonnenavn"));
        return parts.back();
    }

    void update(Statement& st)
    {
        st.kind = Statement::Kind::Update;
        expectWord("update");
        st.table = tableName();
        expectWord("set");
        do {
            QString column = columnName();
            expectSymbol("=");
            st.assignments.emplace_back(column, expression());
        } while (acceptSymbol(","));
        // FROM is checked only after the SET list, which is where UPDATE … FROM would continue.
        if (isWord("from"))
            fail(QStringLiteral("UPDATE med FROM støttes ikke"));
        if (acceptWord("where"))
            st.where = expression();
    }

    void remove(Statement& st)
    {
        st.kind = Statement::Kind::Delete;
        expectWord("delete");
        acceptWord("from");
        st.table = tableName();
        // Any name right after the table is taken as an alias. WHERE is reserved, so it never
        // triggers this.
        if (isName(peek()))
            fail(QStringLiteral("DELETE med alias støttes ikke"));
        if (acceptWord("where"))
            st.where = expression();
    }

    // ---- queries ---------------------------------------------------------
    std::unique_ptr<Query> query()
    {
        auto q = std::make_unique<Query>();
        // unionAll gets one entry per UNION, so terms always holds exactly one more entry than
        // unionAll. EXCEPT and INTERSECT are refused.
        q->terms.push_back(term());
        while (isWord("union") || isWord("except") || isWord("intersect")) {
            if (!isWord("union"))
                fail(QStringLiteral("bare UNION støttes"));
            ++m_pos;
            q->unionAll.push_back(acceptWord("all"));
            q->terms.push_back(term());
        }
        // ORDER BY is read once, after the last term, and belongs to the whole query. Without DESC
        // an item is ascending.
        if (isWord("order")) {
            ++m_pos;
            expectWord("by");
            do {
                OrderItem item;
                item.expr = expression();
                if (acceptWord("desc"))
                    item.descending = true;
                else
                    acceptWord("asc");
                q->orderBy.push_back(std::move(item));
            } while (acceptSymbol(","));
        }
        return q;
    }

    QueryTerm term()
    {
        QueryTerm t;
        // A ( opens a nested query, such as (SELECT …) UNION SELECT …; anything else must be a
        // SELECT core.
        if (acceptSymbol("(")) {
            t.nested = query();
            expectSymbol(")");
        } else {
            t.core = core();
        }
        return t;
    }

    std::unique_ptr<SelectCore> core()
    {
        auto c = std::make_unique<SelectCore>();
        expectWord("select");
        if (acceptWord("distinct"))
            c->distinct = true;
        else
            acceptWord("all");
        // TOP takes either a parenthesised expression or a bare number literal. Any other form
        // fails, and PERCENT and WITH TIES are refused.
        if (acceptWord("top")) {
            if (acceptSymbol("(")) {
                c->top = expression();
                expectSymbol(")");
            } else if (peek().kind == K::Number) {
                c->top = literal();
            } else {
                fail(QStringLiteral("TOP venter et tall"));
            }
            if (isWord("percent") || isWord("with"))
                fail(QStringLiteral("TOP PERCENT og WITH TIES støttes ikke"));
        }
        do {
            c->items.push_back(selectItem());
        } while (acceptSymbol(","));
        if (acceptWord("into"))
            fail(QStringLiteral("SELECT INTO støttes ikke"));
        if (acceptWord("from")) {
            do {
                c->from.push_back(tableRef());
            } while (acceptSymbol(","));
        }
        if (acceptWord("where"))
            c->where = expression();
        if (isWord("group")) {
            ++m_pos;
            expectWord("by");
            do {
                c->groupBy.push_back(expression());
            } while (acceptSymbol(","));
        }
        if (acceptWord("having"))
            c->having = expression();
        return c;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        if (acceptSymbol("*")) {
            item.star = true;
            return item;
        }
        // q.*, c..lager.*
        if (isName(peek())) {
            // Reads a qualified star such as q.* or c..lager.* speculatively. The qualifier kept
            // is the last part (lager), and when no star follows, the cursor goes back to save so
            // the tokens can be read again as an expression.
            const size_t save = m_pos;
            bool star = false;
            std::vector<QString> parts = multipartName(&star);
            if (star && acceptSymbol("*")) {
                item.star = true;
                item.starQualifier = parts.back();
                return item;
            }
            m_pos = save;
        }
        // alias = expression
        if (isName(peek()) && isSymbol("=", 1)) {
            item.alias = name();
            ++m_pos;
            item.expr = expression();
            return item;
        }
        item.expr = expression();
        item.alias = optionalAlias(true);
        return item;
    }

    // [AS] alias; a string alias only in select lists.
    QString optionalAlias(bool stringAllowed)
    {
        const bool as = acceptWord("as");
        const Token& t = peek();
        // A string alias such as 'Total' is allowed only in select lists. Its literal is recorded
        // as inlined because the alias is written into the SQL text, not bound.
        if (stringAllowed && t.kind == K::String) {
            ++m_pos;
            m_inlined.push_back(t.literal);
            return m_lexed.stringValue(t.literal);
        }
        if (isName(t))
            return name();
        // AS followed by something that is not a name is an error; with no AS and no name, the
        // alias is empty.
        if (as)
            fail(QStringLiteral("venter et alias"));
        return {};
    }

    TableRefPtr tableRef()
    {
        TableRefPtr left = tablePrimary();
        // Joins build to the left: a JOIN b ON … LEFT JOIN c ON … gives Join(Join(a, b), c). A
        // bare JOIN counts as INNER.
        for (;;) {
            QString type;
            if (acceptWord("join")) {
                type = QStringLiteral("INNER");
            } else if (isWord("inner") && isWord("join", 1)) {
                m_pos += 2;
                type = QStringLiteral("INNER");
            } else if (isWord("left") || isWord("right") || isWord("full")) {
                // LEFT, RIGHT and FULL are stored upper-cased as the join type, whatever case was
                // written.
                type = text(peek()).toString().toUpper();
                ++m_pos;
                acceptWord("outer");
                expectWord("join");
            } else if (isWord("cross") && isWord("join", 1)) {
                m_pos += 2;
                type = QStringLiteral("CROSS");
            } else {
                return left;
            }
            auto join = std::make_unique<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->joinType = type;
            join->left = std::move(left);
            join->right = tablePrimary();
            // Only CROSS JOIN goes without ON.
            if (type != QLatin1String("CROSS")) {
                expectWord("on");
                join->on = expression();
            }
            left = std::move(join);
        }
    }

    TableRefPtr tablePrimary()
    {
        auto ref = std::make_unique<TableRef>();
        if (acceptSymbol("(")) {
            // A subquery, even one opening with a second (, becomes a derived table and must have
            // an alias. Otherwise the parentheses enclose a join tree, which is returned as it is
            // and the freshly made ref is dropped.
            if (isWord("select") || (isSymbol("(") && isWord("select", 1))) {
                ref->kind = TableRef::Kind::Derived;
                ref->derived = query();
                expectSymbol(")");
                ref->alias = optionalAlias(false);
                if (ref->alias.isEmpty())
                    fail(QStringLiteral("en avledet tabell må ha et alias"));
                return ref;
            }
            TableRefPtr inner = tableRef();
            expectSymbol(")");
            return inner;
        }
        ref->kind = TableRef::Kind::Table;
        ref->table = tableName();
        ref->alias = optionalAlias(false);
        // Table hints such as WITH (NOLOCK) change nothing here.
        if (isWord("with") && isSymbol("(", 1)) {
            m_pos += 2;
            while (!isSymbol(")")) {
                if (peek().kind == K::End)
                    fail(QStringLiteral("mangler ')'"));
                ++m_pos;
            }
            ++m_pos;
        }
        return ref;
    }

    // ---- expressions -----------------------------------------------------
    static ExprPtr make(Expr::Kind kind) { return std::make_unique<Expr>(kind); }
    static ExprPtr binary(Expr::Kind kind, QString op, ExprPtr left, ExprPtr right)
    {
        ExprPtr e = make(kind);
        e->op = std::move(op);
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return e;
    }

    ExprPtr expression() { return orExpr(); }

    ExprPtr orExpr()
    {
        // Each level loops to the left, so a OR b OR c gives Or(Or(a, b), c). AND binds tighter
        // because andExpr is called for each operand.
        ExprPtr left = andExpr();
        while (acceptWord("or"))
            left = binary(Expr::Kind::Or, {}, std::move(left), andExpr());
        return left;
    }

    ExprPtr andExpr()
    {
        ExprPtr left = notExpr();
        while (acceptWord("and"))
            left = binary(Expr::Kind::And, {}, std::move(left), notExpr());
        return left;
    }

    ExprPtr notExpr()
    {
        if (acceptWord("not")) {
            ExprPtr e = make(Expr::Kind::Not);
            // NOT recurses, so NOT NOT x nests two Not nodes.
            e->args.push_back(notExpr());
            return e;
        }
        return predicate();
    }

    ExprPtr predicate()
    {
        ExprPtr left = additive();
        const Token& t = peek();
        // When a symbol follows that is not a comparison, such as ) or ,, the operand is returned
        // for the caller to handle.
        if (t.kind == K::Symbol) {
            const QStringView op = text(t);
            static const QStringList comparisons{"=", "<>", "!=", "<", "<=", ">", ">=", "!<", "!>"};
            if (comparisons.contains(op.toString())) {
                ++m_pos;
                QString normal = op.toString();
                // Operators are normalised to a standard spelling: a != b becomes a <> b, a !< b
                // becomes a >= b and a !> b becomes a <= b.
                if (normal == QLatin1String("!="))
                    normal = QStringLiteral("<>");
                else if (normal == QLatin1String("!<"))
                    normal = QStringLiteral(">=");
                else if (normal == QLatin1String("!>"))
                    normal = QStringLiteral("<=");
                return binary(Expr::Kind::Compare, normal, std::move(left), additive());
            }
            return left;
        }
        // NOT is consumed here only when BETWEEN, IN or LIKE follows; the flag then goes onto that
        // node.
        const bool negated = isWord("not") && (isWord("between", 1) || isWord("in", 1) || isWord("like", 1));
        if (negated)
            ++m_pos;
        if (acceptWord("between")) {
            ExprPtr e = make(Expr::Kind::Between);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are parsed at additive level so that the AND between them is not read as
            // a logical AND.
            e->args.push_back(additive());
            expectWord("and");
            e->args.push_back(additive());
            return e;
        }
        if (acceptWord("in")) {
            expectSymbol("(");
            // IN with a subquery, even one behind an extra (, gives InQuery. Otherwise each list
            // item becomes an argument after the tested operand, and an empty list is refused.
            if (isWord("select") || (isSymbol("(") && isWord("select", 1))) {
                ExprPtr e = make(Expr::Kind::InQuery);
                e->negated = negated;
                e->args.push_back(std::move(left));
                e->query = query();
                expectSymbol(")");
                return e;
            }
            if (isSymbol(")"))
                fail(QStringLiteral("tom IN-liste"));
            ExprPtr e = make(Expr::Kind::InList);
            e->negated = negated;
            e->args.push_back(std::move(left));
            do {
                e->args.push_back(expression());
            } while (acceptSymbol(","));
            expectSymbol(")");
            return e;
        }
        if (acceptWord("like")) {
            ExprPtr e = make(Expr::Kind::Like);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            // An ESCAPE clause adds a third argument after the operand and the pattern.
            if (acceptWord("escape"))
                e->args.push_back(additive());
            return e;
        }
        if (isWord("is")) {
            ++m_pos;
            ExprPtr e = make(Expr::Kind::IsNull);
            // IS NOT NULL sets negated on the same IsNull node.
            e->negated = acceptWord("not");
            expectWord("null");
            e->args.push_back(std::move(left));
            return e;
        }
        return left;
    }

    ExprPtr additive()
    {
        ExprPtr left = multiplicative();
        for (;;) {
            // +, -, & and | share one level and group to the left: a - b + c gives (a - b) + c.
            if (isSymbol("+") || isSymbol("-") || isSymbol("&") || isSymbol("|")) {
                const QString op = text(peek()).toString();
                ++m_pos;
                left = binary(Expr::Kind::Binary, op, std::move(left), multiplicative());
            } else if (isSymbol("^")) {
                fail(QStringLiteral("^ støttes ikke"));
            } else {
                return left;
            }
        }
    }

    ExprPtr multiplicative()
    {
        ExprPtr left = unary();
        while (isSymbol("*") || isSymbol("/") || isSymbol("%")) {
            const QString op = text(peek()).toString();
            ++m_pos;
            left = binary(Expr::Kind::Binary, op, std::move(left), unary());
        }
        return left;
    }

    ExprPtr unary()
    {
        // Unary operators recurse, so - -1 nests two Unary nodes.
        if (isSymbol("-") || isSymbol("+") || isSymbol("~")) {
            ExprPtr e = make(Expr::Kind::Unary);
            e->op = text(peek()).toString();
            ++m_pos;
            e->args.push_back(unary());
            return e;
        }
        return primary();
    }

    ExprPtr literal()
    {
        const Token& t = peek();
        ExprPtr e = make(Expr::Kind::Literal);
        // The node stores the literal's index, and whether it is a string, instead of its value.
        e->literal = t.literal;
        e->stringLiteral = t.kind == K::String;
        ++m_pos;
        return e;
    }

    ExprPtr primary()
    {
        const Token& t = peek();
        if (t.isLiteral())
            return literal();
        if (acceptWord("null"))
            return make(Expr::Kind::Null);
        // A ( directly before SELECT makes a scalar subquery. Any other parentheses only group and
        // leave no node of their own.
        if (acceptSymbol("(")) {
            if (isWord("select")) {
                ExprPtr e = make(Expr::Kind::Subquery);
                e->query = query();
                expectSymbol(")");
                return e;
            }
            ExprPtr inner = expression();
            expectSymbol(")");
            return inner;
        }
        if (acceptWord("exists")) {
            expectSymbol("(");
            ExprPtr e = make(Expr::Kind::Exists);
            e->query = query();
            expectSymbol(")");
            return e;
        }
        if (isWord("case"))
            return caseExpr();
        if (isWord("cast") && isSymbol("(", 1)) {
            m_pos += 2;
            ExprPtr e = make(Expr::Kind::Cast);
            // CAST(x AS t) and CONVERT(t, x) give the same node: the datatype in op and its sizes
            // in typeArgs, with the operand as the only argument. A third CONVERT argument (the
            // style) is refused.
            e->args.push_back(expression());
            expectWord("as");
            typeName(*e);
            expectSymbol(")");
            return e;
        }
        if (isWord("convert") && isSymbol("(", 1)) {
            m_pos += 2;
            ExprPtr e = make(Expr::Kind::Cast);
            typeName(*e);
            expectSymbol(",");
            e->args.push_back(expression());
            if (isSymbol(","))
                fail(QStringLiteral("CONVERT med stil støttes ikke"));
            expectSymbol(")");
            return e;
        }
        if (isWord("current_timestamp")) {
            ++m_pos;
            return make(Expr::Kind::Now);
        }
        // left( and right( are the text functions, not joins.
        if (t.kind == K::Word && isSymbol("(", 1) && (!isReserved(t) || isWord("left") || isWord("right")))
            return functionCall();
        if (isName(t)) {
            std::vector<QString> parts = multipartName();
            ExprPtr e = make(Expr::Kind::Column);
            e->name = parts.back();
            // The qualifier is the part just before the name: db.t.c gives qualifier t, and c..x
            // gives an empty qualifier, which fails.
            if (parts.size() > 1) {
                e->qualifier = parts[parts.size() - 2];
                if (e->qualifier.isEmpty())
                    fail(QStringLiteral("ugyldig kolonnenavn"));
            }
            if (e->name.isEmpty())
                fail(QStringLiteral("ugyldig kolonnenavn"));
            return e;
        }
        // unexpected never returns, so no value is needed after it.
        unexpected();
    }

    ExprPtr functionCall()
    {
        ExprPtr e = make(Expr::Kind::Function);
        // The function name is lower-cased, and m_pos skips both the name and the (.
        e->op = text(peek()).toString().toLower();
        m_pos += 2;
        // GETDATE() and SYSDATETIME() become the same Now node as CURRENT_TIMESTAMP and must be
        // called with no arguments.
        if (e->op == QLatin1String("getdate") || e->op == QLatin1String("sysdatetime")) {
            expectSymbol(")");
            return make(Expr::Kind::Now);
        }
        if (acceptSymbol(")"))
            return e;
        // count(*) gets a single Star argument.
        if (e->op == QLatin1String("count") && acceptSymbol("*")) {
            e->args.push_back(make(Expr::Kind::Star));
            expectSymbol(")");
            return e;
        }
        if (acceptWord("distinct"))
            e->distinct = true;
        else
            acceptWord("all");
        // dateadd(day, n, d) and datediff(day, a, b) name their unit.
        if ((e->op == QLatin1String("dateadd") || e->op == QLatin1String("datediff")) && peek().kind == K::Word) {
            // The unit is stored as a Column node with its lower-cased word, so dateadd(day, 1, d)
            // gives the arguments {day, 1, d}.
            ExprPtr unit = make(Expr::Kind::Column);
            unit->name = text(peek()).toString().toLower();
            ++m_pos;
            e->args.push_back(std::move(unit));
            expectSymbol(",");
        }
        do {
            e->args.push_back(expression());
        } while (acceptSymbol(","));
        expectSymbol(")");
        return e;
    }

    void typeName(Expr& e)
    {
        if (peek().kind != K::Word)
            fail(QStringLiteral("venter en datatype"));
        e.op = text(peek()).toString().toLower();
        ++m_pos;
        if (acceptSymbol("(")) {
            do {
                // MAX is skipped without an entry, so varchar(max) has no typeArgs while
                // decimal(10,2) has two.
                if (acceptWord("max"))
                    continue;
                if (peek().kind != K::Number)
                    fail(QStringLiteral("venter et tall i datatypen"));
                e.typeArgs.push_back(peek().literal);
                // Each size is recorded as inlined because it is written into the SQL as text.
                m_inlined.push_back(peek().literal);
                ++m_pos;
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
    }

    ExprPtr caseExpr()
    {
        expectWord("case");
        ExprPtr e = make(Expr::Kind::Case);
        // Anything but WHEN after CASE is the operand. Arguments are laid out as the optional
        // operand, then WHEN/THEN pairs, then the optional ELSE. So CASE x WHEN 1 THEN 'a' ELSE
        // 'b' END gives {x, 1, 'a', 'b'} with hasOperand and hasElse set.
        if (!isWord("when")) {
            e->hasOperand = true;
            e->args.push_back(expression());
        }
        if (!isWord("when"))
            fail(QStringLiteral("mangler WHEN"));
        while (acceptWord("when")) {
            e->args.push_back(expression());
            expectWord("then");
            e->args.push_back(expression());
        }
        if (acceptWord("else")) {
            e->hasElse = true;
            e->args.push_back(expression());
        }
        expectWord("end");
        return e;
    }

    const Lexed& m_lexed;
    size_t m_pos = 0;

public:
    // Filled by optionalAlias and typeName. It is public only so that parse can move it into the
    // Statement.
    std::vector<int> m_inlined; // literals written into the SQL itself
};

} // namespace

Statement parse(const Lexed& lexed)
{
    Parser parser(lexed);
    Statement st = parser.statement();
    // The inlined list is taken only after statement() returns, once every literal has been seen.
    st.inlined = std::move(parser.m_inlined);
    return st;
}

} // namespace host::db::dialect
