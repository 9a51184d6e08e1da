#pragma once
#include <QString>

namespace host::sync {

// Who holds a lock: the machine, the process id and a token that tells this
// process apart from a later one that got the same id (boot id and the
// process's start time on Linux).
struct ProcessIdentity {
    QString machine;
    qint64 pid = 0;
    QString token;
};

ProcessIdentity currentProcess();

enum class Liveness { Alive, Dead, Unknown };

// Alive or Dead when the process ran on this machine; Unknown for another machine.
Liveness processLiveness(const ProcessIdentity& process);

} // namespace host::sync
