#pragma once
#include "host/db/Database.h"

namespace host::db {

// Creates the company tables and their indexes in an empty database, in one
// transaction (schema.sql for SQLite; the backend's own script otherwise).
void createSchema(Database& database);

// The script createSchema runs for the backend.
QString schemaScript(Backend backend);

} // namespace host::db
