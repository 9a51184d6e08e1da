#include "component/floor/LiveIntake.h"

namespace component::floor {

LiveIntake::LiveIntake(int settleSeconds, std::function<void()> takeIn)
    : m_settleSeconds(settleSeconds), m_takeIn(std::move(takeIn))
{
}

void LiveIntake::landed(const QDateTime& now)
{
    m_lastLanded = now;
    m_waiting = true;
}

bool LiveIntake::tick(const QDateTime& now)
{
    // The import lets events through: a tick inside it must not start another.
    if (m_running || !m_waiting || m_lastLanded.secsTo(now) <= m_settleSeconds)
        return false;
    m_waiting = false;
    m_running = true;
    try {
        m_takeIn();
    } catch (...) {
        m_running = false;
        throw;
    }
    m_running = false;
    ++m_runs;
    return true;
}

} // namespace component::floor
