/*
 * Runs host-dialect statements on a company database. Each call has SqlDialect rewrite the text
 * into backend SQL plus bound parameters and hands both to Database. select also puts back the
 * statement's own column names and turns datetime text into QDateTime; scalar is select cut down
 * to one cell.
 */
#include "host/db/HostDb.h"

#include "host/db/IsoDateTime.h"
#include "host/db/dialect/Catalog.h"

namespace host::db {

HostDb::HostDb(Database& database, const Clock& clock, QString dateOrder)
    : m_database(database), m_dialect(std::make_unique<SqlDialect>(database.backend(), clock, std::move(dateOrder)))
{
    m_dialect->setCatalogLoader([&database] { return dialect::loadCatalog(database); });
}

HostDb::~HostDb() = default;

Rows HostDb::select(const QString& hostSql)
{
    const SqlDialect::Statement st = m_dialect->rewrite(hostSql);
    Rows rows = m_database.query(st.sql, st.params);
    // The rewrite's names are used only when the counts agree; otherwise the backend's column
    // names stay.
    if (st.columnNames.size() == rows.columns.size())
        rows.columns = st.columnNames;
    for (size_t c = 0; c < st.datetimeColumns.size() && c < size_t(rows.columns.size()); ++c) {
        if (!st.datetimeColumns[c])
            continue;
        for (QVariantList& row : rows.rows) {
            QVariant& value = row[qsizetype(c)];
            // Only text cells change. A value the backend already gave as QDateTime, a null, or
            // text that does not parse passes through untouched.
            if (value.typeId() == QMetaType::QString) {
                const QDateTime moment = parseIsoDateTime(QStringView(value.toString()));
                if (moment.isValid())
                    value = moment;
            }
        }
    }
    return rows;
}

qint64 HostDb::execute(const QString& hostSql)
{
    const SqlDialect::Statement st = m_dialect->rewrite(hostSql);
    return m_database.execute(st.sql, st.params);
}

QVariant HostDb::scalar(const QString& hostSql)
{
    const Rows rows = select(hostSql);
    if (rows.rows.empty() || rows.rows.front().isEmpty())
        return {};
    return rows.rows.front().front();
}

} // namespace host::db
