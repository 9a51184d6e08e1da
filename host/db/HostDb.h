#pragma once
#include "host/db/Database.h"
#include "host/db/SqlDialect.h"

namespace host { class Clock; }

namespace host::db {

// Runs statements written in the host's dialect on a company database:
// rewrites them through SqlDialect (cached by shape, literals bound as
// parameters) and converts datetime results to QDateTime.
class HostDb {
public:
    HostDb(Database& database, const Clock& clock, QString dateOrder = QStringLiteral("dmy"));
    ~HostDb();

    Rows select(const QString& hostSql);
    qint64 execute(const QString& hostSql); // rows changed
    // The first value of the first row of a select, or an invalid QVariant.
    QVariant scalar(const QString& hostSql);

    Database& database() { return m_database; }
    SqlDialect& dialect() { return *m_dialect; }

private:
    Database& m_database;
    std::unique_ptr<SqlDialect> m_dialect;
};

} // namespace host::db
