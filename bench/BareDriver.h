#pragma once
#include "host/db/Database.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace bench {

// A value bound to a bare statement.
using BareValue = std::variant<qint64, double, QByteArray>;
using BareValues = std::vector<BareValue>;

// A statement prepared once by the backend's own client library.
class BareStatement {
public:
    virtual ~BareStatement() = default;
    // Runs with the values bound, reads every cell of every row in its own
    // kind, as a caller of the bare engine would; the number of rows.
    virtual qint64 run(const BareValues& values) = 0;
    // A cell of the first row of the last run, as text ("" for null).
    virtual QByteArray first(int column) const = 0;
};

// The floor under each long run: the database alone, without the dialect,
// text tables or the sheet. One driver per backend, shared by every bare
// reference; statements are written once with parameters ?1..?n.
class BareDriver {
public:
    virtual ~BareDriver() = default;
    virtual std::unique_ptr<BareStatement> prepare(const QString& sql) = 0;
    virtual host::db::Backend backend() const = 0;
    void begin() { exec(QStringLiteral("begin")); }
    void commit() { exec(QStringLiteral("commit")); }

    // The driver of the database's backend, on the database's own connection.
    static std::unique_ptr<BareDriver> on(host::db::Database& database);
    // A value of a rewritten statement's parameters.
    static BareValue valueOf(const QVariant& value);

private:
    void exec(const QString& sql);
    std::unique_ptr<BareStatement> m_begin, m_commit;
};

} // namespace bench
