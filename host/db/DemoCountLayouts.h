#pragma once

namespace host::db {

class Database;

// Puts the host's own layouts of the count sheet (set "StorageCount": the
// messages "latData", the columns "latList", the command layout "latMenu"
// and the filter dialog's fields "latDx") into a company database,
// replacing any there, as an installed host carries them.
void insertCountLayouts(Database& database);

} // namespace host::db
