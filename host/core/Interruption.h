#pragma once
#include "host/core/Error.h"

#include <QStringList>

namespace host {

// A stop asked for from outside (Ctrl-C, SIGTERM) while a command runs
// without a window. The signal only marks it: the run stops where it checks
// (at its next line, or while it waits for a lock), so that it lets go of
// its locks through its own error handling and says what it did. A second
// signal ends the program at once.
class Interrupted : public Error {
public:
    Interrupted();
};

namespace interruption {

// From now on SIGINT and SIGTERM ask for a stop.
void catchSignals();
// A stop was asked for.
bool requested();
// Throws Interrupted when a stop was asked for; from then on stopped() is true.
void check();
// A run was stopped by check().
bool stopped();
// What was let go of while stopping ("Systemlås 10002 er frigitt."), said
// when the program ends; and the whole text of that.
void note(const QString& what);
QString summary();

} // namespace interruption

} // namespace host
