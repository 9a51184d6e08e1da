#include "app/Commands.h"

#include <QDir>
#include <QStandardPaths>
#include <map>

namespace app {

namespace {
struct Entry {
    QString usage;
    Command command;
    CommandKind kind = CommandKind::Console;
};
std::map<QString, Entry>& registry()
{
    static std::map<QString, Entry> commands;
    return commands;
}
} // namespace

CommandRegistrar::CommandRegistrar(const QString& name, const QString& usage, Command command, CommandKind kind)
{
    registry()[name] = Entry{usage, std::move(command), kind};
}

bool commandNeedsWidgets(const QString& name)
{
    const auto it = registry().find(name);
    return it != registry().end() && it->second.kind == CommandKind::Widgets;
}

std::optional<Command> findCommand(const QString& name)
{
    auto it = registry().find(name);
    if (it == registry().end())
        return std::nullopt;
    return it->second.command;
}

QStringList commandUsages()
{
    QStringList usages;
    for (const auto& [name, entry] : registry())
        usages << QStringLiteral("storagecount ") + entry.usage;
    return usages;
}

QString optionValue(const QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype i = args.indexOf(name);
    if (i >= 0 && i + 1 < args.size())
        return args.at(i + 1);
    return fallback;
}

bool hasFlag(const QStringList& args, const QString& name) { return args.contains(name); }

QString defaultCompanyPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("demo.sqlite"));
}

QString companyTarget(const QStringList& args) { return optionValue(args, QStringLiteral("--db"), defaultCompanyPath()); }

} // namespace app
