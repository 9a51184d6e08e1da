/*
 * Implements bare drivers on each backend's native statement handle. SQLite statements bind values
 * by 1-based index and step through the rows. Postgres statements send every value as a text
 * parameter and read the whole result. BareDriver::on picks the driver from the database's
 * concrete type. valueOf turns a bound QVariant into the integer, double or UTF-8 bytes a bare
 * statement takes, and begin and commit reuse statements prepared on first use. Each run reads
 * every cell, so the measured time includes fetching the data, and keeps the first row for
 * first().
 */
#include "bench/BareDriver.h"

#include "host/core/Amount.h"
#include "host/core/Error.h"
#include "host/db/BoundValue.h"
#include "host/db/IsoDateTime.h"
#include "host/db/PostgresDatabase.h"
#include "host/db/SqliteDatabase.h"

#include <QRegularExpression>

namespace bench {

namespace {

using host::db::PostgresDatabase;
using host::db::SqliteDatabase;

class SqliteStatement : public BareStatement {
public:
    SqliteStatement(SqliteDatabase& database, const QString& sql) : m_native(database, sql) {}

    qint64 run(const BareValues& values) override
    {
        // Resetting first lets the same prepared statement run again after an earlier step loop.
        m_native.reset();
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite parameters are 1-based: values[0] binds ?1.
            const int index = int(i) + 1;
            // std::visit calls the bind overload for whichever of qint64, double or QByteArray the
            // value holds.
            std::visit([&](const auto& v) { m_native.bind(index, v); }, values[i]);
        }
        qint64 rows = 0;
        m_first.clear();
        // Writing each cell into a volatile variable keeps the reads from being optimised away.
        volatile double sink = 0;
        while (m_native.step()) {
            const int columns = m_native.columnCount();
            for (int c = 0; c < columns; ++c) {
                switch (m_native.kind(c)) {
                case SqliteDatabase::Native::Kind::Integer: sink = double(m_native.int64(c)); break;
                case SqliteDatabase::Native::Kind::Real: sink = m_native.real(c); break;
                case SqliteDatabase::Native::Kind::Text:
                // Text and blob cells are both read as bytes and measured by length.
                case SqliteDatabase::Native::Kind::Blob: sink = double(m_native.text(c).size()); break;
                case SqliteDatabase::Native::Kind::Null: break;
                }
                // Only the first row's cells are kept; null becomes an empty byte array, so
                // first() returns the same for null and empty text.
                if (rows == 0)
                    m_first.push_back(m_native.kind(c) == SqliteDatabase::Native::Kind::Null ? QByteArray()
                                                                                           : m_native.text(c));
            }
            ++rows;
        }
        (void)sink;
        return rows;
    }
    // QList::value returns an empty byte array for a column outside the first row.
    QByteArray first(int column) const override { return m_first.value(column); }

private:
    SqliteDatabase::Native m_native;
    QList<QByteArray> m_first;
};

class PostgresStatement : public BareStatement {
public:
    PostgresStatement(PostgresDatabase& database, const QString& sql) : m_native(database, sql) {}

    qint64 run(const BareValues& values) override
    {
        m_params.clear();
        for (const BareValue& value : values)
            m_params.push_back(std::visit(
                [](const auto& v) -> QByteArray {
                    // Bytes are sent as they are, doubles with 17 significant digits so they read
                    // back unchanged, and integers in decimal.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QByteArray>)
                        return v;
                    else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
                        return QByteArray::number(v, 'g', 17);
                    else
                        return QByteArray::number(v);
                },
                value));
        const int rows = m_native.run(m_params);
        volatile qsizetype sink = 0;
        // The column count is asked for only when there are rows to read.
        const int columns = rows > 0 ? m_native.columnCount() : 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                sink = sink + (m_native.isNull(r, c) ? 0 : m_native.text(r, c).size());
        // Remembering the row count lets first() return empty after a run with no rows.
        m_rows = rows;
        return rows;
    }
    QByteArray first(int column) const override
    {
        // Gives an empty byte array when the last run had no rows or the cell is null.
        return m_rows > 0 && !m_native.isNull(0, column) ? m_native.text(0, column).toByteArray() : QByteArray();
    }

private:
    PostgresDatabase::Native m_native;
    std::vector<QByteArray> m_params;
    int m_rows = 0;
};

class SqliteDriver : public BareDriver {
public:
    explicit SqliteDriver(SqliteDatabase& database) : m_database(database) {}
    std::unique_ptr<BareStatement> prepare(const QString& sql) override
    {
        return std::make_unique<SqliteStatement>(m_database, sql);
    }
    host::db::Backend backend() const override { return host::db::Backend::Sqlite; }

private:
    SqliteDatabase& m_database;
};

class PostgresDriver : public BareDriver {
public:
    explicit PostgresDriver(PostgresDatabase& database) : m_database(database) {}
    std::unique_ptr<BareStatement> prepare(const QString& sql) override
    {
        // Rewrites ?N to $N for Postgres, e.g. "?1 and ?12" becomes "$1 and $12"; the expression
        // is built once and shared by every call.
        static const QRegularExpression parameter(QStringLiteral("\\?(\\d+)"));
        return std::make_unique<PostgresStatement>(m_database, QString(sql).replace(parameter, QStringLiteral("$\\1")));
    }
    host::db::Backend backend() const override { return host::db::Backend::Postgres; }

private:
    PostgresDatabase& m_database;
};

} // namespace

std::unique_ptr<BareDriver> BareDriver::on(host::db::Database& database)
{
    // Any database that is neither SQLite nor Postgres gets an error instead of a driver.
    if (auto* sqlite = dynamic_cast<SqliteDatabase*>(&database))
        return std::make_unique<SqliteDriver>(*sqlite);
    if (auto* server = dynamic_cast<PostgresDatabase*>(&database))
        return std::make_unique<PostgresDriver>(*server);
    throw host::Error(QStringLiteral("Ukjent database for de bare målingene"));
}

BareValue BareDriver::valueOf(const QVariant& value)
{
    // Bound as the backends bind the component's parameters.
    switch (host::db::kindOf(value)) {
    case host::db::BoundKind::Integer: return host::db::boundInteger(value);
    case host::db::BoundKind::Real: return value.toDouble();
    case host::db::BoundKind::Amount: {
        const host::Amount amount = value.value<host::Amount>();
        // Whole amounts are bound as integers and others as doubles, e.g. 12.00 becomes 12 and
        // 12.50 becomes 12.5.
        return amount.isWhole() ? BareValue(qint64(amount.truncated())) : BareValue(amount.toDouble());
    }
    // Date-times are bound as ISO text in UTF-8.
    case host::db::BoundKind::DateTime: return host::db::isoDateTimeText(host::db::boundDateTime(value)).toUtf8();
    case host::db::BoundKind::Blob: return value.toByteArray();
    case host::db::BoundKind::Text: return value.toString().toUtf8();
    // Null falls through to the error, since a bare value has no null form.
    case host::db::BoundKind::Null: break;
    }
    throw host::Error(QStringLiteral("En bar setning kan ikke bindes til null"));
}

void BareDriver::exec(const QString& sql)
{
    // Only "begin" selects m_begin; any other text uses m_commit, and begin() and commit() are the
    // only callers.
    std::unique_ptr<BareStatement>& statement = sql == QLatin1String("begin") ? m_begin : m_commit;
    // Each statement is prepared on first use and reused after that.
    if (!statement)
        statement = prepare(sql);
    statement->run({});
}

} // namespace bench
