#pragma once

namespace host::db {

class Database;

// Puts the layouts of the double-count dialog (set "StorageCount_doubleCount":
// its captions and its columns) into a company database, replacing any there.
void insertDoubleCountLayouts(Database& database);

} // namespace host::db
