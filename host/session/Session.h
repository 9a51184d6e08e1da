#pragma once
#include "host/core/Clock.h"
#include "host/db/Database.h"
#include "host/db/HostDb.h"
#include "host/session/HostObject.h"
#include "host/session/NetBridge.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace host {

class Session;

// us.db: statements in the host's dialect, single values and named result sets.
class SessionDb {
public:
    explicit SessionDb(Session& session) : m_session(session) {}

    // The value of the field in the first row, else the default.
    QVariant getsql(const QString& sql, const QString& field, const QVariant& defaultValue);
    // Opens the named result set; False when the statement fails.
    bool runSql(const QString& sql, const QString& name);
    // All rows of the named result set as text, without field names.
    QString getString(const QString& name, const QString& columnSeparator, const QString& rowSeparator);
    bool fieldsInRS(const QString& name, QStringList& names);
    void closeRS(const QString& name);
    // The connection's description: tells a file database (".mdb") from the server.
    QString connectionstring() const;

    // For the host libraries: the rows of a host-dialect statement, or its effect.
    db::Rows select(const QString& sql);
    qint64 execute(const QString& sql);
    db::HostDb& hostDb();
    db::Database& database();

private:
    Session& m_session;
    std::map<QString, db::Rows> m_resultSets;
};

// us.stdlib: layouts and combo queries.
class StdLib {
public:
    explicit StdLib(Session& session) : m_session(session) {}

    // The layout text (rows by char 7, columns by char 6), empty when the host has none.
    QString getlayout(const QString& layoutSet, const QString& name, int version);
    // The set's caption layout text.
    QString getlayout(const QString& layoutSet);
    // The rows of a list definition (";;select ..." or "2,1;;select ...") in the
    // layout text format, no field names; empty when none.
    QString runcomboquery(const QString& query);
    // The records of a layout set that meet the condition (host dialect over
    // the set's own aliases, e.g. "ll.id = 12"), one row per record, one value
    // per entry of the named layout in layout order, no row of field names.
    // Throws host::Error for a set that has no records.
    QString GetRecordsFromLayoutSet(const QString& layoutSet, const QString& condition, const QString& layoutName);

private:
    Session& m_session;
};

struct SessionOptions {
    QString userName;        // login; the OS user when empty
    QString dateOrder;       // "dmy", ...; the company's when empty
};

// The host's session `us`: user, company and database.
class Session {
public:
    Session(std::unique_ptr<db::Database> database, SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionDb& db() { return m_db; }
    StdLib& stdlib() { return m_stdlib; }
    // "client_number", "client_name", "user_name", "user_id"; else the default.
    QVariant getprop(const QString& name, const QVariant& defaultValue) const;
    QString Textdateformat() const { return m_dateOrder; }
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    // The bridge to the managed components (the file reader).
    host::NetBridge& NetBridge() { return m_netBridge; }

    // Host objects by programmatic name (case-insensitive). Each created
    // object gets the session before anything else. Tests put a fault-
    // injecting factory in place of any library.
    using Factory = std::function<std::unique_ptr<HostObject>()>;
    void registerObject(const QString& progId, Factory factory);
    bool hasObject(const QString& progId) const;
    std::unique_ptr<HostObject> createObject(const QString& progId); // throws host::Error
    template <class T> std::unique_ptr<T> create(const QString& progId)
    {
        std::unique_ptr<HostObject> object = createObject(progId);
        if (auto* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        throwTypeMismatch(progId);
    }

    db::HostDb& hostDb() { return *m_hostDb; }
    db::Database& database() { return *m_database; }

private:
    [[noreturn]] static void throwTypeMismatch(const QString& progId);
    void loadCompanyAndUser();

    std::unique_ptr<db::Database> m_database;
    Clock m_clock;
    QString m_dateOrder;
    std::unique_ptr<db::HostDb> m_hostDb;
    SessionDb m_db;
    StdLib m_stdlib;
    QHash<QString, QVariant> m_props;
    QHash<QString, Factory> m_factories;
    host::NetBridge m_netBridge;
};

} // namespace host
