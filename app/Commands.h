#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace app {

// A subcommand of storagecount (demo, lock, sql, bench, ...): gets the
// arguments after its name, prints what it did, returns the exit code.
using Command = std::function<int(const QStringList& args)>;

// A command that shows windows runs under a QApplication, the others under
// a QCoreApplication.
enum class CommandKind { Console, Widgets };

struct CommandRegistrar {
    CommandRegistrar(const QString& name, const QString& usage, Command command,
                     CommandKind kind = CommandKind::Console);
};

std::optional<Command> findCommand(const QString& name);
QStringList commandUsages();
bool commandNeedsWidgets(const QString& name);

// "--name value" from the arguments, or the fallback.
QString optionValue(const QStringList& args, const QString& name, const QString& fallback = {});
bool hasFlag(const QStringList& args, const QString& name);
// The company a command works on: --db, else the user's default company.
QString companyTarget(const QStringList& args);
QString defaultCompanyPath();

} // namespace app
