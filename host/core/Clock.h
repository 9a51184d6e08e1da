#pragma once
#include <QDate>
#include <QDateTime>
#include <optional>

namespace host {

// The one source of "now" and "today" for the session, the host libraries and
// the database dialect (getdate()). Tests pin it.
class Clock {
public:
    QDateTime now() const { return m_fixed ? *m_fixed : QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
    void setFixed(const QDateTime& moment) { m_fixed = moment; }

private:
    std::optional<QDateTime> m_fixed;
};

} // namespace host
