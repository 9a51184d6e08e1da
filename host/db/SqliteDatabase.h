#pragma once
#include "host/db/Database.h"

#include <QHash>
#include <QStringList>
#include <vector>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace host::db {

// A company in one SQLite file: WAL, foreign keys on, a busy timeout for the
// other programs that hold the same file, prepared statements kept by text,
// nested transactions as savepoints. Texts compare with the collation hostci
// and LIKE is the host server's (TextCompare.h).
class SqliteDatabase : public Database {
public:
    // Existing: the file must hold a company (a clear message otherwise).
    // Create: the file is made when missing; ":memory:" is always made.
    SqliteDatabase(const QString& path, OpenMode mode);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Backend backend() const override { return Backend::Sqlite; }
    QString connectionString() const override { return m_path; }
    QString identity() const override { return m_identity; }

    Rows query(const QString& sql, const QVariantList& params = {}) override;
    qint64 execute(const QString& sql, const QVariantList& params = {}) override;
    void executeScript(const QString& script) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_depth > 0; }

    // Statements prepared so far (a repeated statement is not prepared again).
    qint64 preparedCount() const { return m_prepared; }

    // A statement run straight on the engine, prepared once: what the
    // benchmarks hold the layers above against.
    class Native {
    public:
        Native(SqliteDatabase& database, const QString& sql);
        ~Native();
        Native(const Native&) = delete;
        Native& operator=(const Native&) = delete;
        void reset();
        void bind(int index, qint64 value);
        void bind(int index, double value);
        void bind(int index, const QByteArray& utf8);
        bool step(); // true while there is a row
        int columnCount() const;
        enum class Kind { Integer, Real, Text, Blob, Null };
        Kind kind(int column) const;
        qint64 int64(int column) const;
        double real(int column) const;
        QByteArray text(int column) const;

    private:
        SqliteDatabase& m_database;
        sqlite3_stmt* m_stmt = nullptr;
        QString m_sql;
    };

private:
    // A prepared statement and what its result columns are, found once.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        QStringList columns;
        std::vector<bool> datetime; // declared DATETIME (or DATE, TIME)
    };
    Prepared& prepared(const QString& sql);
    void bindAll(sqlite3_stmt* stmt, const QString& sql, const QVariantList& params);
    void exec(const char* sql);
    [[noreturn]] void fail(const QString& sql) const;
    // Throws the file's own message when the last failure was a write to a read-only company.
    void failIfReadOnly() const;
    void clearStatements();

    QString m_path;
    QString m_identity;
    sqlite3* m_db = nullptr;
    QHash<QString, Prepared> m_statements;
    int m_depth = 0;
    qint64 m_prepared = 0;
};

} // namespace host::db
