/*
 * Keeps one libpq connection to a company held in a PostgreSQL schema and runs statements written
 * for either backend. run binds each QVariant parameter as text (bytes as binary) with a type oid
 * chosen from its kind. It prepares each statement once per connection under a key of its text and
 * parameter types, with ?n placeholders turned into $n. query then turns the text results into
 * QVariants shaped like SQLite's values. Transactions nest through savepoints counted in m_depth.
 * Advisory locks pair a lock space derived from the schema with the caller's key. Native prepares
 * server SQL as written and hands back raw cell text.
 */
#include "host/db/PostgresDatabase.h"

#include "host/core/Amount.h"
#include "host/db/BoundValue.h"
#include "host/db/IsoDateTime.h"
#include "host/db/PostgresAddress.h"

#include <QDateTime>
#include <charconv>
#include <libpq-fe.h>

namespace host::db {

namespace {

// Once this many statements are prepared, all of them are deallocated and the cache starts over.
// This is skipped while the transaction is in error, so the cache can grow past the limit until
// that transaction ends.
constexpr int StatementCacheLimit = 400;

// Type oids of the server (pg_type.h), as far as parameters and results need them.
enum TypeOid : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// Chosen once per result column; it decides how cellValue turns a cell's text into a QVariant.
enum class Kind { Integer, Bool, Real, Numeric, DateTime, Bytes, Text };

// Dates join timestamps as DateTime. Any unlisted oid, text and varchar among them, falls to Text.
Kind columnKindOf(Oid type)
{
    switch (type) {
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid: return Kind::Integer;
    case BoolOid: return Kind::Bool;
    case Float4Oid:
    case Float8Oid: return Kind::Real;
    case NumericOid: return Kind::Numeric;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid: return Kind::DateTime;
    case ByteaOid: return Kind::Bytes;
    default: return Kind::Text;
    }
}

// Locale-independent readers of the server's number texts.
qlonglong integerOf(QByteArrayView text, bool* ok = nullptr)
{
    // from_chars stops at the first character it cannot use. ok is true only when the whole text
    // was consumed: "12.5" gives 12 with ok false, and text with no digits leaves 0.
    qlonglong value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ok)
        *ok = error == std::errc() && end == text.data() + text.size();
    return value;
}

double realOf(QByteArrayView text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    return text.toByteArray().toDouble(); // NaN, Infinity
}

// A numeric as SQLite's NUMERIC column gives it back: whole numbers as
// integers, others as doubles.
QVariant numericValue(QByteArrayView text)
{
    // A numeric counts as whole when every digit after the point is 0. "12.000" and "12" both
    // become the integer 12, while "12.50" becomes the double 12.5. A whole value too large for
    // qlonglong fails integerOf and falls through to a double.
    const qsizetype point = text.indexOf('.');
    bool whole = true;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < text.size(); ++i)
            whole = whole && text[i] == '0';
    }
    if (whole) {
        bool ok = false;
        const qlonglong value = integerOf(point < 0 ? text : text.first(point), &ok);
        if (ok)
            return QVariant(value);
    }
    return QVariant(realOf(text));
}

QVariant cellValue(const PGresult* result, int row, int column, Kind kind)
{
    // SQL NULL becomes an invalid QVariant for every kind.
    if (PQgetisnull(result, row, column))
        return QVariant();
    const char* data = PQgetvalue(result, row, column);
    const QByteArrayView text(data, PQgetlength(result, row, column));
    switch (kind) {
    case Kind::Integer: return QVariant(integerOf(text));
    // The server writes booleans as "t" or "f"; they become 1 or 0, as SQLite stores them.
    case Kind::Bool: return QVariant(qlonglong(text == "t" ? 1 : 0));
    case Kind::Real: return QVariant(realOf(text));
    case Kind::Numeric: return numericValue(text);
    case Kind::DateTime: {
        // "YYYY-MM-DD HH:MM:SS[.ffffff]" (DateStyle ISO); a zone after it is dropped.
        qsizetype end = text.size();
        // The zone search starts at position 19 so the '-' signs of the date are not taken for a
        // zone. Example: a timestamp ending "12:30:00.250000+02" is cut at '+', and
        // parseIsoDateTime reads 12:30:00.250. Text it cannot read, such as infinity, is returned
        // as a string.
        for (qsizetype i = 19; i < text.size(); ++i) {
            if (text[i] == '+' || text[i] == '-') {
                end = i;
                break;
            }
        }
        const QDateTime moment = parseIsoDateTime(text.first(end));
        return moment.isValid() ? QVariant(moment) : QVariant(QString::fromUtf8(text));
    }
    case Kind::Bytes: {
        size_t length = 0;
        // Bytea arrives as escaped text in a text-format result. The unescaped bytes are copied
        // into the QByteArray before libpq's buffer is freed.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(data), &length);
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(value);
    }
    case Kind::Text: break;
    }
    return QVariant(QString::fromUtf8(text));
}

// SQLite's ?1..?n as the server's $1..$n, outside strings, quoted names
// and comments, so that a statement written for either backend runs here.
QString serverPlaceholders(const QString& sql)
{
    // A statement without '?' is returned unchanged without being scanned.
    if (!sql.contains(QLatin1Char('?')))
        return sql;
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](const QString& end) {
        const qsizetype at = sql.indexOf(end, i);
        const qsizetype stop = at < 0 ? n : at + end.size();
        out += QStringView(sql).mid(i, stop - i);
        i = stop;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            out += c;
            ++i;
            // copyUntil copies up to and including the next closing quote, or to the end when none
            // is found, so '?' inside literals and quoted names is left alone.
            copyUntil(QString(c)); // a doubled quote is two strings side by side: the same text
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // Line and block comments are copied through their end marker. Block comments are not
            // treated as nested.
            copyUntil(QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            copyUntil(QStringLiteral("*/"));
        } else if (c == QLatin1Char('$') && i + 1 < n && (sql[i + 1] == QLatin1Char('$') || sql[i + 1].isLetter())) {
            const qsizetype close = sql.indexOf(QLatin1Char('$'), i + 1);
            const QString tag = close < 0 ? QString() : sql.mid(i, close - i + 1);
            if (tag.isEmpty()) {
                out += c;
                ++i;
            } else {
                out += tag;
                i += tag.size();
                copyUntil(tag);
            }
        } else if (c == QLatin1Char('?') && i + 1 < n && sql[i + 1].isDigit()) {
            // Only the '?' changes; the digits after it are copied by the next passes, so "?12"
            // becomes "$12".
            out += QLatin1Char('$');
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Installed as the notice processor, so server notices are discarded instead of going to libpq's
// default output.
void ignoreNotice(void*, const char*) {}

// libpq says why a connection failed in English only: the gist in our own
// words, its text after it for whoever sets up the server.
QString connectFailure(PGconn* conn)
{
    // PQconnectdbParams returns no connection only when libpq could not allocate one.
    if (!conn)
        return QStringLiteral("tom for minne");
    const QString gist = PQconnectionNeedsPassword(conn)
                             ? QStringLiteral("databaseserveren krever et passord (PGPASSWORD eller en passordfil)")
                             : QStringLiteral("databaseserveren kan ikke nås eller avviste tilkoblingen");
    return QStringLiteral("%1 (%2)").arg(gist, QString::fromUtf8(PQerrorMessage(conn)).simplified());
}

// A stable key of the company for its advisory locks: FNV-1a of its schema.
qint64 lockSpaceOf(const QString& schema)
{
    quint32 hash = 2166136261u;
    // With no seed, the same schema gives the same lock space on every machine and connection. The
    // prefix is part of what is hashed.
    for (const char c : (QStringLiteral("storagecount ") + schema).toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // The top bit is masked off so the value fits the $1::integer casts as a non-negative int4.
    return qint64(hash & 0x7fffffffu);
}

QString identifier(PGconn* conn, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // PQescapeIdentifier double-quotes the name, so any schema name becomes one identifier in the
    // DDL it is spliced into. A null result is turned into DbError.
    char* quoted = PQescapeIdentifier(conn, utf8.constData(), size_t(utf8.size()));
    if (!quoted)
        throw DbError(QStringLiteral("Ugyldig skjemanavn «%1»").arg(name).toStdString());
    const QString text = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return text;
}

// Frees a result at the end of a scope.
struct ResultGuard {
    PGresult* result;
    // PQclear of a null result does nothing, so a guard around a failed call is harmless.
    ~ResultGuard() { PQclear(result); }
};

} // namespace

// Builds libpq's parallel parameter arrays. values points into data, which is sized once in the
// constructor and never grown, so the pointers stay valid for the Bound's lifetime. Null and Text
// parameters get type 0, which lets the server infer the type from the statement. Only Blob is
// sent in binary format, where the length matters.
struct PostgresDatabase::Bound {
    std::vector<Oid> types;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    QString signature; // the parameters' types, part of the statement's key

    explicit Bound(const QVariantList& params)
    {
        const auto n = size_t(params.size());
        types.resize(n);
        data.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& value = params.at(qsizetype(i));
            Oid type = 0;
            const BoundKind kind = kindOf(value);
            switch (kind) {
            case BoundKind::Null:
                break;
            case BoundKind::Integer:
                type = Int8Oid;
                data[i] = QByteArray::number(boundInteger(value));
                break;
            case BoundKind::Real:
                type = NumericOid;
                // Shortest round-trip digits, so 0.1 is sent as "0.1" rather than a long binary
                // expansion.
                data[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            case BoundKind::Amount:
                type = NumericOid;
                data[i] = value.value<Amount>().toString(QLatin1Char('.')).toLatin1();
                break;
            case BoundKind::DateTime:
                type = TimestampOid;
                data[i] = isoDateTimeText(boundDateTime(value)).toLatin1();
                break;
            case BoundKind::Blob:
                type = ByteaOid;
                data[i] = value.toByteArray();
                formats[i] = 1;
                break;
            case BoundKind::Text:
                data[i] = value.toString().toUtf8();
                break;
            }
            const bool null = kind == BoundKind::Null;
            types[i] = type;
            values[i] = null ? nullptr : data[i].constData();
            lengths[i] = int(data[i].size());
            // Example: an integer and a text parameter give "20,0,". A prepared statement fixes
            // its parameter types, so the same text with other types must be prepared apart.
            signature += QString::number(type) + QLatin1Char(',');
        }
    }
};

PostgresDatabase::PostgresDatabase(const QString& target, OpenMode mode)
{
    const PostgresAddress address = parsePostgresAddress(target);
    m_display = address.display;
    const QByteArray conninfo = address.libpq.toUtf8();
    const char* keys[] = {"dbname", "fallback_application_name", "client_encoding", nullptr};
    const char* values[] = {conninfo.constData(), "storagecount", "UTF8", nullptr};
    // The whole target goes in as dbname with the expand flag set, so libpq reads it as a URI or
    // keyword string. The fixed client encoding is what every fromUtf8 call here relies on.
    m_conn = PQconnectdbParams(keys, values, 1);
    // refuse finishes the connection and sets m_conn to null before throwing. The catch below
    // checks that null to tell its own refusals, which it rethrows, from other DbErrors, which it
    // wraps.
    auto refuse = [&](const QString& what) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DbError(QStringLiteral("Firmadatabasen %1 %2").arg(m_display, what).toStdString());
    };
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        refuse(QStringLiteral("kan ikke åpnes: %1").arg(connectFailure(m_conn)));
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    try {
        m_schema = address.schema;
        if (m_schema.isEmpty()) {
            const Rows current = query(QStringLiteral("select current_schema()"));
            // current_schema() can be null, which gives an empty name here and a refusal.
            m_schema = current.rows.empty() ? QString() : current.rows.front().front().toString();
            if (m_schema.isEmpty())
                refuse(QStringLiteral("har ikke noe skjema (angi schema=NAVN)"));
        }
        const QVariantList schema{m_schema};
        // count(*) always yields one row, so front() is safe.
        auto exists = [&](const char* sql) { return query(QString::fromLatin1(sql), schema).rows.front().front().toLongLong() != 0; };
        // Create makes the schema if it is missing. Otherwise the schema must exist and hold a
        // table named firma.
        if (mode == OpenMode::Create)
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(identifier(m_conn, m_schema)));
        else if (!exists("select count(*) from pg_namespace where nspname = $1"))
            refuse(QStringLiteral("finnes ikke"));
        else if (!exists("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                         "where n.nspname = $1 and c.relname = 'firma'"))
            refuse(QStringLiteral("er ikke en gyldig firmadatabase"));
        m_lockSpace = lockSpaceOf(m_schema);
        // Runs last, after the schema is known, because search_path is set to it.
        connectionSettings();
    } catch (const DbError& e) {
        if (!m_conn)
            throw;
        refuse(QStringLiteral("kan ikke åpnes: %1").arg(QString::fromUtf8(e.what())));
    }
}

PostgresDatabase::~PostgresDatabase()
{
    if (m_conn)
        PQfinish(m_conn);
}

// Session settings the rest of the code relies on: search_path makes unqualified table names
// resolve in the company's schema; ISO datestyle gives timestamps in the form cellValue parses;
// standard_conforming_strings keeps backslashes in string literals literal. They are lost with the
// session, so ensureConnected runs this again after a reset.
void PostgresDatabase::connectionSettings()
{
    // Keepalives on the server's side notice a holder whose machine died,
    // so its advisory locks go; on a Unix socket they are ignored.
    exec(QStringLiteral("SET search_path TO %1; SET datestyle TO 'ISO, YMD'; SET standard_conforming_strings TO on; "
                        "SET client_min_messages TO warning; SET tcp_keepalives_idle TO 30; "
                        "SET tcp_keepalives_interval TO 10; SET tcp_keepalives_count TO 3")
             .arg(identifier(m_conn, m_schema)));
}

void PostgresDatabase::ensureConnected()
{
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A reset inside a transaction would silently drop its work and savepoints, so it is refused.
    if (m_depth > 0)
        throw DbError("Databasefeil: forbindelsen til databaseserveren ble brutt midt i en transaksjon");
    // A server restart: connect again; the statements must be prepared anew.
    PQreset(m_conn);
    // Prepared statements die with the server session, so their cached names would point at
    // nothing.
    m_statements.clear();
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw DbError(QStringLiteral("Databasefeil: forbindelsen til databaseserveren er brutt: %1")
                          .arg(QString::fromUtf8(PQerrorMessage(m_conn)).simplified())
                          .toStdString());
    connectionSettings();
}

QString PostgresDatabase::serverMessage(PGresult* result) const
{
    // The primary message omits the server's details and hints. Without a result, the connection's
    // own message is used.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(m_conn)).simplified();
}

// Takes ownership of result, frees it and always throws.
void PostgresDatabase::fail(const QString& sql, PGresult* result) const
{
    const QString why = serverMessage(result);
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    PQclear(result);
    // A company the user may only read: what the user can mend, in words, not the statement.
    if (state == "25006") // read_only_sql_transaction
        throw DbError(QStringLiteral("Firmadatabasen %1 er skrivebeskyttet og kan ikke endres.").arg(m_display).toStdString());
    if (state == "42501") // insufficient_privilege
        throw DbError(QStringLiteral("Firmadatabasen %1 kan ikke endres: databasebrukeren har ikke rettighet til det.")
                          .arg(m_display)
                          .toStdString());
    throw DbError(QStringLiteral("Databasefeil: %1 i setningen: %2").arg(why, sql.simplified()).toStdString());
}

const PostgresDatabase::Prepared& PostgresDatabase::prepared(const QString& sql, const Bound& bound)
{
    // The separator character keeps the statement text and the type signature apart within the
    // key.
    const QString key = sql + QChar(0x1f) + bound.signature;
    auto it = m_statements.constFind(key);
    if (it != m_statements.constEnd())
        return *it;
    if (m_statements.size() >= StatementCacheLimit && PQtransactionStatus(m_conn) != PQTRANS_INERROR) {
        exec(QStringLiteral("DEALLOCATE ALL"));
        m_statements.clear();
    }
    Prepared p;
    // Names keep counting for the whole object and are never reused, even after DEALLOCATE ALL.
    p.name = "sc" + QByteArray::number(++m_names);
    p.parameters = int(bound.types.size());
    const QByteArray utf8 = serverPlaceholders(sql).toUtf8();
    PGresult* result = PQprepare(m_conn, p.name.constData(), utf8.constData(), p.parameters,
                                 bound.types.empty() ? nullptr : bound.types.data());
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        fail(sql, result);
    PQclear(result);
    ++m_prepared;
    // The returned reference points into m_statements. It must be used before the next call here,
    // since clearing or inserting can move entries.
    return *m_statements.insert(key, p);
}

PGresult* PostgresDatabase::run(const QString& sql, const QVariantList& params)
{
    ensureConnected();
    const Bound bound(params);
    const Prepared& p = prepared(sql, bound);
    // The final 0 asks for text results, which cellValue expects. The caller owns the returned
    // result.
    PGresult* result = PQexecPrepared(m_conn, p.name.constData(), p.parameters,
                                      bound.values.empty() ? nullptr : bound.values.data(),
                                      bound.lengths.empty() ? nullptr : bound.lengths.data(),
                                      bound.formats.empty() ? nullptr : bound.formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        fail(sql, result);
    return result;
}

Rows PostgresDatabase::query(const QString& sql, const QVariantList& params)
{
    const ResultGuard guard{run(sql, params)};
    PGresult* result = guard.result;
    Rows rows;
    const int columns = PQnfields(result);
    std::vector<Kind> kinds;
    kinds.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        rows.columns << QString::fromUtf8(PQfname(result, c));
        kinds.push_back(columnKindOf(PQftype(result, c)));
    }
    const int count = PQntuples(result);
    rows.rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << cellValue(result, r, c, kinds[size_t(c)]);
        rows.rows.push_back(std::move(row));
    }
    return rows;
}

qint64 PostgresDatabase::execute(const QString& sql, const QVariantList& params)
{
    const ResultGuard guard{run(sql, params)};
    // Commands that report no row count give an empty string, which integerOf reads as 0.
    return integerOf(PQcmdTuples(guard.result));
}

void PostgresDatabase::exec(const QString& sql)
{
    // The simple protocol takes no parameters but allows several statements in one string. It does
    // not reconnect; callers that may come after a drop run ensureConnected first.
    PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(sql.left(200), result);
    PQclear(result);
}

void PostgresDatabase::executeScript(const QString& script)
{
    ensureConnected();
    exec(script);
}

void PostgresDatabase::begin()
{
    ensureConnected();
    // The savepoint is named by the depth before the increment. Trace: begin gives BEGIN and depth
    // 1; begin gives SAVEPOINT level1 and depth 2; commit gives RELEASE SAVEPOINT level1 and depth
    // 1; commit gives COMMIT and depth 0.
    exec(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

void PostgresDatabase::commit()
{
    if (m_depth == 0)
        throw DbError("Databasefeil: commit uten åpen transaksjon");
    // The explicit rollback resets m_depth to 0, and the throw tells the caller the work is gone.
    if (m_depth == 1 && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        // The server would answer COMMIT with a silent rollback.
        rollback();
        throw DbError("Databasefeil: transaksjonen ble avbrutt av en feil og er rullet tilbake");
    }
    exec(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_depth - 1));
    --m_depth;
}

void PostgresDatabase::rollback()
{
    if (m_depth == 0)
        throw DbError("Databasefeil: rollback uten åpen transaksjon");
    --m_depth;
    // A lost connection has ended the whole transaction on the server, so every level is cleared,
    // not just one.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_depth = 0; // the server has rolled it back with the connection
        return;
    }
    if (m_depth == 0)
        exec(QStringLiteral("ROLLBACK"));
    else
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT level%1; RELEASE SAVEPOINT level%1").arg(m_depth));
}

bool PostgresDatabase::tryAdvisoryLock(qint64 key)
{
    // Uses the two-integer form, lock space and key, so key must fit int4. The lock belongs to the
    // session and lasts until released or until the connection ends. The boolean comes back as 1
    // or 0 through Kind::Bool.
    return query(QStringLiteral("select pg_try_advisory_lock($1::integer, $2::integer)"), {m_lockSpace, key})
               .rows.front()
               .front()
               .toLongLong() != 0;
}

void PostgresDatabase::releaseAdvisoryLock(qint64 key)
{
    // The server's answer, whether the lock was held, is not checked.
    query(QStringLiteral("select pg_advisory_unlock($1::integer, $2::integer)"), {m_lockSpace, key});
}

QString PostgresDatabase::identity() const
{
    // The password and the options are no part of which company this is.
    return QStringLiteral("postgresql://%1:%2/%3?schema=%4")
        .arg(QString::fromUtf8(PQhost(m_conn)), QString::fromUtf8(PQport(m_conn)), QString::fromUtf8(PQdb(m_conn)),
             m_schema);
}

// The server process of this session, the pid that advisoryLockHeldBy matches against.
int PostgresDatabase::serverProcess() const { return PQbackendPID(m_conn); }

bool PostgresDatabase::advisoryLockHeldBy(qint64 key, int serverProcess)
{
    // Two-integer advisory locks show up in pg_locks with objsubid 2, the first key in classid and
    // the second in objid. The match is also limited to the current database and to the given
    // server process.
    const Rows rows = query(QStringLiteral(
                                "select count(*) from pg_locks where locktype = 'advisory' and granted and objsubid = 2 "
                                "and database = (select oid from pg_database where datname = current_database()) "
                                "and classid = $1::integer::oid and objid = $2::integer::oid and pid = $3::integer"),
                            {m_lockSpace, key, serverProcess});
    return rows.rows.front().front().toLongLong() > 0;
}

void PostgresDatabase::dropCompany(const QString& target)
{
    const PostgresAddress address = parsePostgresAddress(target);
    // Without schema= the target names no company schema, so the connection's current schema is
    // never dropped by default.
    if (address.schema.isEmpty())
        throw DbError(QStringLiteral("Firmadatabasen %1 angir ikke skjemaet som skal fjernes (schema=NAVN)")
                          .arg(address.display)
                          .toStdString());
    // Create mode opens the target even when the schema is missing or has no firma table, so a
    // half-made company can still be dropped.
    PostgresDatabase database(target, OpenMode::Create);
    database.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(identifier(database.m_conn, address.schema)));
}

// ---- Native --------------------------------------------------------------

PostgresDatabase::Native::Native(PostgresDatabase& database, const QString& sql) : m_database(database), m_sql(sql)
{
    // Native keeps no cache: each object prepares one uniquely named statement, with no parameter
    // types so the server infers them, and its destructor deallocates it.
    database.ensureConnected();
    m_name = "native" + QByteArray::number(++database.m_names);
    PGresult* result = PQprepare(database.m_conn, m_name.constData(), sql.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        database.fail(sql, result);
    PQclear(result);
}

PostgresDatabase::Native::~Native()
{
    // The last result is freed first. DEALLOCATE is skipped on a dead connection, whose statements
    // are already gone.
    PQclear(m_result);
    if (PQstatus(m_database.m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_database.m_conn, ("DEALLOCATE " + m_name).constData()));
}

int PostgresDatabase::Native::run(const std::vector<QByteArray>& params)
{
    // Clearing the previous result makes any view returned by text() invalid.
    PQclear(m_result);
    std::vector<const char*> values;
    values.reserve(params.size());
    // Parameters go as text with no nulls, since even an empty QByteArray gives a non-null
    // pointer.
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    m_result = PQexecPrepared(m_database.m_conn, m_name.constData(), int(values.size()), values.data(), nullptr,
                              nullptr, 0);
    if (PQresultStatus(m_result) != PGRES_TUPLES_OK && PQresultStatus(m_result) != PGRES_COMMAND_OK) {
        PGresult* failed = m_result;
        // m_result is set to null before fail frees the failed result, so the destructor never
        // frees it a second time.
        m_result = nullptr;
        m_database.fail(m_sql, failed);
    }
    return PQntuples(m_result);
}

int PostgresDatabase::Native::columnCount() const { return PQnfields(m_result); }

bool PostgresDatabase::Native::isNull(int row, int column) const { return PQgetisnull(m_result, row, column); }

QByteArrayView PostgresDatabase::Native::text(int row, int column) const
{
    // The view points into m_result and is valid until the next run or the destruction of this
    // object.
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

} // namespace host::db
