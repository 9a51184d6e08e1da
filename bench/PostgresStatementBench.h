#pragma once
#include <QString>

namespace bench {

// `bench statements` on a company on a PostgreSQL server: the statement
// shapes an import or a save repeats once per line, through HostDb and as
// bare libpq prepared statements.
int runPostgresStatementBench(const QString& target, int n);

} // namespace bench
