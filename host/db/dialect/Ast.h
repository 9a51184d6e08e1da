#pragma once
#include <QString>
#include <memory>
#include <vector>

namespace host::db::dialect {

// What an expression holds, as far as the rewrite needs to know.
enum class Type : unsigned char { Unknown, Number, Text, DateTime, Null };

struct Query;

struct Expr {
    enum class Kind : unsigned char {
        Literal,  // literal: index; stringLiteral
        Null,
        Column,   // qualifier (table or alias, may be empty), name
        Star,     // the argument of count(*)
        Unary,    // op "-", "+", "~"; args[0]
        Binary,   // op "+", "-", "*", "/", "%", "&", "|"; args[0], args[1]
        Compare,  // op "=", "<>", "<", "<=", ">", ">="; args[0], args[1]
        And,
        Or,
        Not,
        Between,  // args: value, low, high; negated
        InList,   // args: value, items...; negated
        InQuery,  // args[0]; query; negated
        Like,     // args: value, pattern[, escape]; negated
        IsNull,   // args[0]; negated
        Exists,   // query
        Subquery, // query, a single value
        Function, // op: lower-case name; args; distinct
        Cast,     // op: lower-case type name; args[0]; typeArgs (inlined literals)
        Case,     // hasOperand: args[0] is the operand; then when/then pairs; hasElse: last is else
        Now,      // getdate()
    };
    Kind kind = Kind::Null;
    QString op;
    QString qualifier;
    QString name;
    int literal = -1;
    bool stringLiteral = false;
    bool negated = false;
    bool distinct = false;
    bool hasOperand = false;
    bool hasElse = false;
    std::vector<int> typeArgs;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<Query> query;

    // Set by the analysis.
    Type type = Type::Unknown;
    bool asDateTime = false; // a string literal read as a datetime at bind time
    bool textColumn = false; // a table's text column: carries the text collation
    bool dateArithmetic = false; // Binary: datetime plus or minus days
    bool concatenation = false;  // Binary "+": text joined

    explicit Expr(Kind k) : kind(k) {}
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
    ExprPtr expr;     // null for a star
    QString alias;
    bool star = false;
    QString starQualifier;
};

struct TableRef {
    enum class Kind : unsigned char { Table, Derived, Join };
    Kind kind = Kind::Table;
    QString table; // Table
    QString alias; // Table, Derived
    std::unique_ptr<Query> derived;
    std::unique_ptr<TableRef> left, right; // Join
    QString joinType; // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    ExprPtr on;
};
using TableRefPtr = std::unique_ptr<TableRef>;

struct SelectCore {
    bool distinct = false;
    ExprPtr top;
    std::vector<SelectItem> items;
    std::vector<TableRefPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct ResultColumn {
    QString name;
    Type type = Type::Unknown;
};

struct QueryTerm {
    std::unique_ptr<SelectCore> core; // or
    std::unique_ptr<Query> nested;    // a parenthesised query
};

struct Query {
    std::vector<QueryTerm> terms;
    std::vector<bool> unionAll; // between term i and i+1
    std::vector<OrderItem> orderBy;
    std::vector<ResultColumn> columns; // set by the analysis
};

struct Statement {
    enum class Kind : unsigned char { Select, Insert, Update, Delete };
    Kind kind = Kind::Select;
    std::unique_ptr<Query> query; // Select; Insert ... select
    QString table;                // Insert, Update, Delete
    std::vector<QString> insertColumns; // Insert column list
    std::vector<std::vector<ExprPtr>> values; // Insert ... values
    bool defaultValues = false;
    std::vector<QString> output; // Insert: OUTPUT inserted.<col>; "*" for all
    std::vector<std::pair<QString, ExprPtr>> assignments; // Update
    ExprPtr where;                // Update, Delete
    std::vector<ResultColumn> columns; // what the statement returns
    std::vector<int> inlined; // literals the SQL holds as text (cast sizes, string aliases)
};

} // namespace host::db::dialect
