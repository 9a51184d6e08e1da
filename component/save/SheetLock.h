#pragma once
#include "component/save/CountLock.h"

#include <QString>
#include <memory>

namespace component {

class SheetContext;
class frmBuzy;

// The sheet's side of the system lock: one owner id for the window, the
// stock-count lock held for a run, and the pause for posting at a run's lines.
class SheetLock {
public:
    explicit SheetLock(SheetContext& sheet);
    ~SheetLock();

    // Sets up the host's lock library on first need.
    void init();
    CountLock countLock();
    // Takes the stock-count lock for a run; let go at the end of its scope,
    // a failure to let go logged under the routine's name.
    std::unique_ptr<CountLockHold> hold(const QString& description, const QString& routine);
    // The same, waiting its turn while another run holds the lock (the
    // progress window says for whom, with Cancel).
    std::unique_ptr<CountLockHold> holdInTurn(frmBuzy& progress, const QString& description, const QString& caption,
                                              const QString& routine);
    // The pause step at a run's line: at its first line and every 30th;
    // line 0 pauses whatever the line (after a double count of an import).
    void checkPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                    int firstLine = 1);
    // How long a pause waits for posting to finish, in milliseconds.
    void setWaitLimit(qint64 ms) { m_waitLimit = ms; }

private:
    SheetContext& m_sheet;
    std::unique_ptr<host::qelSyncLib::qelSync> m_sync;
    QString m_owner;
    qint64 m_waitLimit = CountLock::WaitLimit;
};

} // namespace component
