#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace host::db {

enum class Backend { Sqlite, Postgres };

// Existing: the company must be there; Create: make it when missing.
enum class OpenMode { Existing, Create };

// A failure of the database or of a statement; the message names the
// statement and carries the backend's own text.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows of one result. Values: null, qlonglong, double, QString, QDateTime.
struct Rows {
    QStringList columns;
    std::vector<QVariantList> rows;
    int columnIndex(const QString& name) const; // case-insensitive; -1 when absent
};

// A company database. Statements here are already in the backend's own SQL
// (SqlDialect makes them from the host dialect); parameters are positional,
// written ?1..?n for SQLite and $1..$n for PostgreSQL (which also takes
// ?1..?n, so that a statement can be written once). Each backend keeps
// its prepared statements by text, so a repeated statement is bound, not
// parsed again.
class Database {
public:
    virtual ~Database() = default;
    virtual Backend backend() const = 0;
    // For display and for telling backends apart; never holds a password.
    virtual QString connectionString() const = 0;
    // Which company database this is, the same however it was named: an
    // SQLite file's canonical path; a server's host, port, database and
    // schema. What belongs to one company database is kept under it.
    virtual QString identity() const = 0;

    virtual Rows query(const QString& sql, const QVariantList& params = {}) = 0;
    virtual qint64 execute(const QString& sql, const QVariantList& params = {}) = 0; // rows changed
    virtual void executeScript(const QString& script) = 0; // several statements, no parameters

    // Nested calls are counted: only the outermost commit ends the transaction.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
};

// "postgresql://..." or a libpq keyword string opens a server company;
// anything else is the path of an SQLite company file. A missing or broken
// company gives a DbError with a one-line Norwegian message.
std::unique_ptr<Database> openDatabase(const QString& target, OpenMode mode = OpenMode::Existing);
bool isPostgresTarget(const QString& target);

// Scope guard: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
    ~Transaction() { if (!m_done) { try { m_db.rollback(); } catch (...) {} } }
    void commit() { m_db.commit(); m_done = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace host::db
