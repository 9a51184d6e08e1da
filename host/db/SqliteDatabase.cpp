#include "host/db/SqliteDatabase.h"

#include "host/core/Amount.h"
#include "host/db/BoundValue.h"
#include "host/db/IsoDateTime.h"
#include "host/db/TextCompare.h"

#include <QDateTime>
#include <QFileInfo>
#include <sqlite3.h>

namespace host::db {

namespace {

// SQLite waits up to ten seconds for another connection's lock before a statement fails as busy.
constexpr int BusyTimeoutMs = 10000;
// Past this many distinct texts every cached statement is finalized and the cache starts over
// empty.
constexpr int StatementCacheLimit = 400;

// With SQLITE_UTF8, SQLite passes both texts as UTF-8 bytes with lengths and no terminating NUL,
// so the lengths are handed on.
int hostciCollation(void*, int aLength, const void* a, int bLength, const void* b)
{
    return compareHostText(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

QString valueString(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// like(pattern, text[, escape]): what "text LIKE pattern" calls.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL in any argument gives NULL, as SQL's LIKE does, before the escape is even looked at.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = valueString(argv[2]);
        // An empty escape, or one of several characters, raises an SQL error from inside the
        // statement.
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE må være ett tegn", -1);
            return;
        }
        escape = e.front();
    }
    // SQLite calls like(pattern, text), so argv[1] is the text and argv[0] the pattern; in the
    // two-argument form escape stays a null QChar.
    sqlite3_result_int(context, likeMatches(valueString(argv[1]), valueString(argv[0]), escape) ? 1 : 0);
}

bool isDatetimeDecl(const char* decl)
{
    // A computed column has no declared type, so its values are never turned into dates.
    if (!decl)
        return false;
    const QByteArray type = QByteArray(decl).toUpper();
    // Any declared type that contains DATE or TIME counts, such as DATETIME, DATE or TIMESTAMP.
    return type.contains("DATE") || type.contains("TIME");
}

QVariant columnValue(sqlite3_stmt* stmt, int column, bool datetime)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        // Only text in a date-declared column is tried as ISO; text that does not parse comes back
        // as a QString rather than failing.
        if (datetime) {
            const QDateTime moment = parseIsoDateTime(QByteArrayView(text, size));
            if (moment.isValid())
                return QVariant(moment);
        }
        return QVariant(QString::fromUtf8(text, size));
    }
    }
}

QString fileMessage(const QString& path, const char* what)
{
    return QStringLiteral("Firmadatabasen %1 %2").arg(path, QString::fromUtf8(what));
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, OpenMode mode) : m_path(path)
{
    // ":memory:" never exists beforehand, always gets the CREATE flag, and skips both the company
    // check and WAL.
    const bool memory = path == QLatin1String(":memory:");
    const bool existed = memory ? false : QFileInfo::exists(path);
    if (!memory && QFileInfo(path).isDir())
        throw DbError(fileMessage(path, "er en mappe, ikke en fil").toStdString());
    if (!memory && mode == OpenMode::Existing && !existed)
        throw DbError(fileMessage(path, "finnes ikke").toStdString());
    // With NOMUTEX, SQLite does not lock the connection itself, so one thread at a time must use
    // it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create || memory)
        flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite says why in English; the usual reason gets our own words.
        const QString why = !m_db                                             ? QStringLiteral("tom for minne")
                            : (sqlite3_errcode(m_db) & 0xFF) == SQLITE_CANTOPEN ? QStringLiteral("filen eller mappen den ligger i kan ikke brukes")
                                                                              : QString::fromUtf8(sqlite3_errmsg(m_db));
        // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(QStringLiteral("Firmadatabasen %1 kan ikke åpnes: %2").arg(path, why).toStdString());
    }
    // Extended codes make sqlite3_errcode more specific; the checks in this file mask with 0xFF to
    // get the primary code, e.g. SQLITE_CANTOPEN.
    sqlite3_extended_result_codes(m_db, 1);
    // A misspelt "name" must fail, not turn into a text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // The collation is registered on every open, since SQLite keeps custom collations only for the
    // connection.
    sqlite3_create_collation_v2(m_db, "hostci", SQLITE_UTF8, nullptr, hostciCollation, nullptr);
    const int likeFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registering like with two and with three arguments replaces SQLite's own LIKE and LIKE ...
    // ESCAPE on this connection.
    sqlite3_create_function_v2(m_db, "like", 2, likeFlags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, likeFlags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    try {
        // Reading the schema is what tells a database from any other file.
        const Rows tables = query(QStringLiteral("select name from sqlite_master where type = 'table'"));
        bool company = false;
        for (const QVariantList& row : tables.rows)
            company = company || row.front().toString().compare(QLatin1String("firma"), Qt::CaseInsensitive) == 0;
        if (mode == OpenMode::Existing && !memory && !company)
            throw DbError(fileMessage(path, "er ikke en gyldig firmadatabase").toStdString());
        // Opened, the file exists: its canonical path names it whatever the
        // way it was reached (a relative path, a link).
        m_identity = memory ? path : QFileInfo(path).canonicalFilePath();
        if (!memory)
            exec("pragma journal_mode = wal");
        exec("pragma synchronous = normal");
        exec("pragma foreign_keys = on");
    } catch (const DbError& e) {
        // The code is read before closing, because the error goes away with the handle.
        const int code = sqlite3_errcode(m_db) & 0xFF;
        // The statements cached by query are finalized first, since a connection with unfinalized
        // statements does not close.
        clearStatements();
        sqlite3_close(m_db);
        m_db = nullptr;
        // Messages that already name the file pass through unchanged; any other error is reworded
        // from SQLite's code.
        if (QString::fromUtf8(e.what()).startsWith(QLatin1String("Firmadatabasen")))
            throw;
        // A file that is not SQLite at all, or is damaged, is reported as not a company database.
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw DbError(fileMessage(path, "er ikke en gyldig firmadatabase").toStdString());
        throw DbError(QStringLiteral("Firmadatabasen %1 kan ikke åpnes: %2")
                          .arg(path, QString::fromUtf8(e.what()))
                          .toStdString());
    }
}

SqliteDatabase::~SqliteDatabase()
{
    clearStatements();
    if (m_db)
        sqlite3_close(m_db);
}

void SqliteDatabase::clearStatements()
{
    for (const Prepared& p : std::as_const(m_statements))
        sqlite3_finalize(p.stmt);
    m_statements.clear();
}

void SqliteDatabase::failIfReadOnly() const
{
    // A file the user may only read: what the user can mend, in words, not the statement.
    if ((sqlite3_errcode(m_db) & 0xFF) == SQLITE_READONLY)
        throw DbError((fileMessage(m_path, "er skrivebeskyttet og kan ikke endres") + QLatin1Char('.')).toStdString());
}

void SqliteDatabase::fail(const QString& sql) const
{
    failIfReadOnly();
    throw DbError(QStringLiteral("Databasefeil: %1 i setningen: %2")
                      .arg(QString::fromUtf8(sqlite3_errmsg(m_db)), sql.simplified())
                      .toStdString());
}

SqliteDatabase::Prepared& SqliteDatabase::prepared(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        // A cached statement is reset and its old bindings cleared before reuse, so nothing from
        // the previous call carries over.
        sqlite3_reset(it->stmt);
        sqlite3_clear_bindings(it->stmt);
        return *it;
    }
    // A Prepared reference returned earlier is valid only until the next call here that adds an
    // entry, since both clearing and inserting change the hash.
    if (m_statements.size() >= StatementCacheLimit)
        clearStatements();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
        SQLITE_OK)
        fail(sql);
    // A text of only spaces or comments prepares to no statement while still returning SQLITE_OK.
    if (!stmt)
        throw DbError(QStringLiteral("Tom setning: %1").arg(sql).toStdString());
    // Only whitespace and semicolons may follow the first statement, so "select 1; select 2" is
    // refused instead of having its second statement ignored.
    for (; tail && *tail; ++tail) {
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';') {
            sqlite3_finalize(stmt);
            throw DbError(QStringLiteral("Flere setninger i én: %1").arg(sql.simplified()).toStdString());
        }
    }
    Prepared p;
    p.stmt = stmt;
    const int count = sqlite3_column_count(stmt);
    for (int c = 0; c < count; ++c) {
        p.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
        // Date columns are found once, when the statement is prepared, so each row is converted
        // without asking again.
        p.datetime.push_back(isDatetimeDecl(sqlite3_column_decltype(stmt, c)));
    }
    ++m_prepared;
    return *m_statements.insert(sql, std::move(p));
}

void SqliteDatabase::bindAll(sqlite3_stmt* stmt, const QString& sql, const QVariantList& params)
{
    // The count must match exactly: the statement's own placeholders decide how many values are
    // needed.
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw DbError(QStringLiteral("Setningen venter %1 verdier, fikk %2: %3")
                          .arg(sqlite3_bind_parameter_count(stmt))
                          .arg(params.size())
                          .arg(sql.simplified())
                          .toStdString());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        // SQLite numbers parameters from 1.
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (kindOf(value)) {
        case BoundKind::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case BoundKind::Integer:
            rc = sqlite3_bind_int64(stmt, index, boundInteger(value));
            break;
        case BoundKind::Real:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case BoundKind::Amount: {
            const Amount amount = value.value<Amount>();
            // A whole amount binds as an integer, so 100.00 goes in as 100; a fractional one binds
            // as a double.
            rc = amount.isWhole() ? sqlite3_bind_int64(stmt, index, amount.truncated())
                                  : sqlite3_bind_double(stmt, index, amount.toDouble());
            break;
        }
        case BoundKind::DateTime: {
            // Dates are stored as ISO text, which columnValue reads back for columns declared as
            // DATE or TIME.
            const QByteArray text = isoDateTimeText(boundDateTime(value)).toLatin1();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray ends with
            // the case.
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case BoundKind::Blob: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case BoundKind::Text: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(sql);
    }
}

Rows SqliteDatabase::query(const QString& sql, const QVariantList& params)
{
    const Prepared& p = prepared(sql);
    sqlite3_stmt* stmt = p.stmt;
    bindAll(stmt, sql, params);
    Rows rows;
    rows.columns = p.columns;
    const int count = int(p.columns.size());
    int rc;
    // Each row is read in full before the next step, since column values are only valid until
    // then.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c)
            row << columnValue(stmt, c, p.datetime[size_t(c)]);
        rows.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // The statement is reset before the throw, so a cached statement is not left mid-run.
        sqlite3_reset(stmt);
        fail(sql);
    }
    sqlite3_reset(stmt);
    return rows;
}

qint64 SqliteDatabase::execute(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepared(sql).stmt;
    bindAll(stmt, sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        fail(sql);
    }
    sqlite3_reset(stmt);
    // sqlite3_changes64 counts the rows changed by the most recent INSERT, UPDATE or DELETE on the
    // connection.
    return sqlite3_changes64(m_db);
}

void SqliteDatabase::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        failIfReadOnly();
        // The statement is cut to 200 characters, since a whole script may be in it.
        throw DbError(QStringLiteral("Databasefeil: %1 i setningen: %2")
                          .arg(why, QString::fromUtf8(sql).simplified().left(200))
                          .toStdString());
    }
}

void SqliteDatabase::executeScript(const QString& script)
{
    exec(script.toUtf8().constData());
}

void SqliteDatabase::begin()
{
    // BEGIN IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, instead
    // of at the first write.
    if (m_depth == 0)
        exec("begin immediate");
    else
        exec(QStringLiteral("savepoint level%1").arg(m_depth).toUtf8().constData());
    ++m_depth;
}

void SqliteDatabase::commit()
{
    if (m_depth == 0)
        throw DbError("Databasefeil: commit uten åpen transaksjon");
    if (m_depth == 1)
        exec("commit");
    else
        exec(QStringLiteral("release level%1").arg(m_depth - 1).toUtf8().constData());
    --m_depth;
}

void SqliteDatabase::rollback()
{
    if (m_depth == 0)
        throw DbError("Databasefeil: rollback uten åpen transaksjon");
    // The depth is lowered before any statement runs, so it has already left this level even if
    // the rollback throws.
    --m_depth;
    if (m_depth == 0) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db))
            exec("rollback");
    } else {
        const QByteArray level = QByteArray::number(m_depth);
        // ROLLBACK TO keeps the savepoint open, so it is released afterwards: at depth 2 this runs
        // "rollback to level1; release level1".
        exec(("rollback to level" + level + "; release level" + level).constData());
    }
}

// ---- Native --------------------------------------------------------------

SqliteDatabase::Native::Native(SqliteDatabase& database, const QString& sql) : m_database(database), m_sql(sql)
{
    // Native prepares outside the cache, so clearStatements never finalizes it; its own destructor
    // does.
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(database.m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                           nullptr) != SQLITE_OK)
        database.fail(sql);
}

SqliteDatabase::Native::~Native() { sqlite3_finalize(m_stmt); }

// Clearing the bindings sets every parameter back to NULL before the next run.
void SqliteDatabase::Native::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteDatabase::Native::bind(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }

void SqliteDatabase::Native::bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }

void SqliteDatabase::Native::bind(int index, const QByteArray& utf8)
{
    // SQLITE_TRANSIENT lets the caller's array end right after the call.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool SqliteDatabase::Native::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Errors go through the database's fail, which reads the message from the shared connection.
    if (rc != SQLITE_DONE)
        m_database.fail(m_sql);
    return false;
}

int SqliteDatabase::Native::columnCount() const { return sqlite3_column_count(m_stmt); }

SqliteDatabase::Native::Kind SqliteDatabase::Native::kind(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    // SQLITE_NULL, and any type not listed, reads as Null.
    default: return Kind::Null;
    }
}

qint64 SqliteDatabase::Native::int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

double SqliteDatabase::Native::real(int column) const { return sqlite3_column_double(m_stmt, column); }

QByteArray SqliteDatabase::Native::text(int column) const
{
    // The bytes are copied into a QByteArray, since SQLite's pointer stays valid only until the
    // next step or reset.
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                      sqlite3_column_bytes(m_stmt, column));
}

} // namespace host::db
