#pragma once
#include "host/db/dialect/Ast.h"
#include "host/db/dialect/Lexer.h"

namespace host::db::dialect {

// Recursive descent over the Transact-SQL subset the host's statements use.
// Throws Untranslatable for anything outside it. A trailing ";" is allowed,
// a second statement is not.
Statement parse(const Lexed& lexed);

} // namespace host::db::dialect
