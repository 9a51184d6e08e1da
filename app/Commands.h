#pragma once
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace app {

// Bad usage: a value out of range, a required option left out. Printed as
// one line, exit code 2 (a failure of the work itself is 1).
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Input that is well formed but cannot be used: a file that cannot be read,
// a storage or user the company does not have. One line, exit code 2, no
// pointer to --help (the options were right).
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Every error line of every command: "Feil: <text>" on stderr.
void printError(const QString& text);

// The options and arguments a command was started with, already checked
// against what it declared.
class Arguments {
public:
    explicit Arguments(const QCommandLineParser& parser) : m_parser(parser) {}

    bool isSet(const QString& option) const { return m_parser.isSet(option); }
    // The value given, else the declared default, else empty.
    QString value(const QString& option) const { return m_parser.value(option); }
    // A whole number in [min, max]: the value given or declared, else
    // `fallback`; UsageError for anything else.
    qint64 number(const QString& option, qint64 min, qint64 max, qint64 fallback = 0) const;
    QString positional(int index) const { return m_parser.positionalArguments().value(index); }

    // The company of --db, else the user's default company.
    QString company() const;
    // The login of --user, empty for the system's user.
    QString user() const { return value(QStringLiteral("user")); }

private:
    const QCommandLineParser& m_parser;
};

// A command that shows windows runs under a QApplication, one that draws
// images under a QGuiApplication on the offscreen platform (no display
// needed), the others under a QCoreApplication.
enum class CommandKind { Console, Widgets, Drawing };

struct Positional {
    QString name; // as shown in the usage line: "SETNING"
    QString description;
};

// A subcommand of storagecount: "demo", or "lock hold" under a group. Adding
// one is declaring it and registering it with a CommandRegistrar; parsing,
// --help and refusing bad usage are done for every command in one place.
struct Command {
    QString name; // empty: the desktop program itself
    QString summary; // one line for the command list
    QList<QCommandLineOption> options;
    QStringList required; // options that must be given
    QList<Positional> positionals; // each must be given
    std::function<int(const Arguments&)> run;
    CommandKind kind = CommandKind::Console;
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command);
};

// The options most commands share.
QCommandLineOption dbOption(); // --db FIRMA
QCommandLineOption userOption(); // --user BRUKER

// An option that takes a value, and one that is set or not.
QCommandLineOption valuedOption(const char* name, const char* description, const char* valueName);
QCommandLineOption flagOption(const char* name, const char* description);

QString defaultCompanyPath();

} // namespace app
