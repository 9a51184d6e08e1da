#pragma once
#include <QStringList>

namespace app {

// main(): finds the command in the arguments, refuses bad usage (one line,
// exit code 2), answers --help and --version, makes the application object
// the command needs and runs it.
int runCommandLine(int& argc, char** argv);

// Runs a command from within the program, as if it were started with these
// arguments (the first start makes the demo company this way).
int runCommand(const QStringList& args);

} // namespace app
