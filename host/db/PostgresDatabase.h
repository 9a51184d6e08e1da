#pragma once
#include "host/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <vector>

struct pg_conn;
struct pg_result;

namespace host::db {

// A company in one schema of a PostgreSQL database, over libpq. The target
// is read by parsePostgresAddress; the password comes from the target, the
// environment (PGPASSWORD) or a pass file, as libpq finds it, and is never
// shown: connectionString() masks it.
//
// Parameters are written $1..$n, or ?1..?n as for SQLite. Statements are
// prepared once per text and kind of parameters: whole
// numbers go as bigint, Amount and decimals as numeric, datetimes as
// timestamp, bytes as bytea; texts and nulls go untyped so that the server
// reads them as what they are compared with or stored in, as it reads a
// literal. Results: integers and whole numerics as qlonglong, other numbers
// as double (as SQLite's NUMERIC gives them), timestamps and dates as
// QDateTime, texts as QString. Nested transactions are savepoints.
class PostgresDatabase : public Database {
public:
    // Existing: the schema must hold a company. Create: the schema is made
    // when missing.
    PostgresDatabase(const QString& target, OpenMode mode);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    Backend backend() const override { return Backend::Postgres; }
    QString connectionString() const override { return m_display; }
    QString identity() const override;
    QString schema() const { return m_schema; }

    Rows query(const QString& sql, const QVariantList& params = {}) override;
    qint64 execute(const QString& sql, const QVariantList& params = {}) override;
    void executeScript(const QString& script) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_depth > 0; }

    qint64 preparedCount() const { return m_prepared; }

    // Session advisory locks of this company (keyed by its schema and a
    // number): held by this connection until released or until the
    // connection ends, however it ends.
    bool tryAdvisoryLock(qint64 key);
    void releaseAdvisoryLock(qint64 key);
    // The server process of this connection, and whether a server process
    // holds one of this company's advisory locks now.
    int serverProcess() const;
    bool advisoryLockHeldBy(qint64 key, int serverProcess);

    // Removes a company: its schema with everything in it.
    static void dropCompany(const QString& target);

    // A throw-away copy of the whole database of a company on the same
    // server (CREATE DATABASE ... TEMPLATE), named name: the target of the
    // company in the copy. Nobody may be connected to the original meanwhile.
    // For benchmarks, which write to their copy.
    static QString copyDatabase(const QString& target, const QString& name);
    // Removes such a copy, whoever is still connected to it.
    static void dropDatabase(const QString& copyTarget);
    // Where the server of a company listens: the path of its Unix socket, or "host:port".
    static QString serverOf(const QString& target);
    // The same company reached through a port on loopback (a proxy there).
    static QString throughLoopback(const QString& target, int port);

    // A statement run straight on libpq, prepared once, texts in and out:
    // what the benchmarks hold the layers above against.
    class Native {
    public:
        Native(PostgresDatabase& database, const QString& sql);
        ~Native();
        Native(const Native&) = delete;
        Native& operator=(const Native&) = delete;
        // Runs with the parameters as texts; returns the number of rows.
        int run(const std::vector<QByteArray>& params);
        int columnCount() const;
        bool isNull(int row, int column) const;
        QByteArrayView text(int row, int column) const;

    private:
        PostgresDatabase& m_database;
        QByteArray m_name;
        QString m_sql;
        pg_result* m_result = nullptr;
    };

private:
    struct Prepared {
        QByteArray name;
        int parameters = 0;
    };
    struct Bound; // parameters as libpq takes them

    pg_result* run(const QString& sql, const QVariantList& params);
    const Prepared& prepared(const QString& sql, const Bound& bound);
    void connectionSettings();
    void ensureConnected();
    void exec(const QString& sql);
    [[noreturn]] void fail(const QString& sql, pg_result* result) const;
    QString serverMessage(pg_result* result) const;

    pg_conn* m_conn = nullptr;
    QString m_display;
    QString m_schema;
    qint64 m_lockSpace = 0;
    QHash<QString, Prepared> m_statements;
    int m_depth = 0;
    qint64 m_prepared = 0;
    qint64 m_names = 0;
};

} // namespace host::db
