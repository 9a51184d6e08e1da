#pragma once
#include <QString>
#include <stdexcept>

namespace host::db::dialect {

// Why a statement cannot be rewritten; SqlDialect turns it into a DbError
// naming the statement.
class Untranslatable : public std::runtime_error {
public:
    explicit Untranslatable(const QString& why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

} // namespace host::db::dialect
