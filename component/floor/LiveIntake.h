#pragma once
#include <QDateTime>
#include <functional>

namespace component::floor {

// Takes arriving counts into the sheet while the "Mobiltelling" window is
// open: once counts have landed and the drop folder's settle time has
// passed since the last of them, the terminal import runs (with its own
// questions); never while one is running.
class LiveIntake {
public:
    LiveIntake(int settleSeconds, std::function<void()> takeIn);

    void landed(const QDateTime& now);
    // Called every second or so; answers whether the import ran.
    bool tick(const QDateTime& now);
    int runs() const { return m_runs; }

private:
    int m_settleSeconds;
    std::function<void()> m_takeIn;
    QDateTime m_lastLanded;
    bool m_waiting = false;
    bool m_running = false;
    int m_runs = 0;
};

} // namespace component::floor
