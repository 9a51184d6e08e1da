#pragma once

namespace host::db {

class Database;

// Puts the host's fields of the zero-count dialog (set
// "Storagecount_nulltelling_2", "latDx": from date, count date and time of
// day) into a company database, replacing any there.
void insertZeroCountLayouts(Database& database);

} // namespace host::db
