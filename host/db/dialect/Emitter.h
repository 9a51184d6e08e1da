#pragma once
#include "host/db/dialect/Ast.h"
#include "host/db/dialect/Lexer.h"
#include "host/db/dialect/Target.h"

#include <QStringList>
#include <vector>

namespace host::db::dialect {

// One parameter of the written statement: which literal fills it, and how.
struct Slot {
    SlotKind kind = SlotKind::Text;
    int literal = -1; // -1 for Now
};

// An analysed statement written for a backend. Parameters are numbered in
// the order of bindings. The written SQL holds the literals listed in inlined
// as text (an ORDER BY position, a cast size): it serves only statements
// whose those literals are the same.
struct Rewritten {
    QString sql;
    std::vector<Slot> bindings;
    std::vector<bool> datetimeColumns;
    QStringList columnNames;
    std::vector<int> inlined;
};

Rewritten writeSql(const Statement& statement, const Lexed& lexed, const Target& target);

} // namespace host::db::dialect
