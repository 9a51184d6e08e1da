#include "app/CommandLine.h"

#include "app/Commands.h"
#include "host/core/Interruption.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <map>
#include <memory>
#include <optional>

namespace app {

namespace {

const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");
// What shells report for a program ended by Ctrl-C (128 + SIGINT).
constexpr int ExitInterrupted = 130;
// An error line longer than this is cut in its middle: a huge value it
// echoes (a file's cell, an argument) would bury what the line says.
constexpr qsizetype LongestErrorLine = 500;

// Every command has it; printed last in its option list.
QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), HelpOption}, QStringLiteral("viser denne hjelpen"));
}

std::map<QString, Command>& registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

// The command the arguments name: "lock hold ..." before "lock ...";
// no name (or an option first) is the desktop program.
struct Found {
    const Command* command = nullptr;
    int depth = 0; // words of the name in the arguments
    QString group; // "bench" when only the group was named
};

Found findCommand(const QStringList& args)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-')))
        return {&registry().at(QString()), 0, {}};
    if (args.size() >= 2) {
        const auto it = registry().find(args.at(0) + QLatin1Char(' ') + args.at(1));
        if (it != registry().end())
            return {&it->second, 2, {}};
    }
    if (const auto it = registry().find(args.first()); it != registry().end())
        return {&it->second, 1, {}};
    const auto member = registry().lower_bound(args.first() + QLatin1Char(' '));
    if (member != registry().end() && member->first.startsWith(args.first() + QLatin1Char(' ')))
        return {nullptr, 1, args.first()};
    return {};
}

const QCommandLineOption* declaredOption(const Command& command, const QString& name)
{
    for (const QCommandLineOption& o : command.options)
        if (o.names().contains(name))
            return &o;
    return nullptr;
}

QString shown(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

// "-db", "--db" and "--db=x" all name the option "db".
QString optionName(const QString& arg)
{
    QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

bool looksLikeOption(const QString& arg)
{
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-')) && !arg.at(1).isDigit() && arg.at(1) != QLatin1Char('.');
}

// QCommandLineParser takes whatever follows a value option as its value, so
// "--db --user ola" would open a company named "--user"; and it words its own
// refusals in English. These are checked here first.
std::optional<QString> misplacedValue(const Command& command, const QStringList& args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (!looksLikeOption(arg))
            continue;
        const QCommandLineOption* option = declaredOption(command, optionName(arg));
        if (!option)
            continue;
        const bool takesValue = !option->valueName().isEmpty();
        const bool inline_ = arg.contains(QLatin1Char('='));
        if (!takesValue && inline_)
            return QStringLiteral("%1 tar ingen verdi").arg(arg.section(QLatin1Char('='), 0, 0));
        if (takesValue && !inline_) {
            if (i + 1 == args.size() || looksLikeOption(args.at(i + 1)))
                return QStringLiteral("%1 mangler verdien %2").arg(arg, option->valueName());
            ++i;
        }
    }
    return std::nullopt;
}

QString unknownOption(const QString& name, const QStringList& args)
{
    // "-5" too: a negative number where an argument was meant is taken for an option.
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1Char('-')) && optionName(arg) == name)
            return QStringLiteral("ukjent valg %1").arg(arg.section(QLatin1Char('='), 0, 0));
    return QStringLiteral("ukjent valg --%1").arg(name);
}

// A value left blank ("--group ''") would silently mean "not given", and of
// a value given twice only the last would count.
std::optional<QString> blankOrRepeatedValue(const QCommandLineParser& parser, const Command& command)
{
    for (const QCommandLineOption& option : command.options) {
        const QString name = option.names().first();
        if (option.valueName().isEmpty() || !parser.isSet(name))
            continue;
        const QStringList given = parser.values(name);
        if (given.size() > 1)
            return QStringLiteral("--%1 er gitt flere ganger").arg(name);
        if (given.first().trimmed().isEmpty())
            return QStringLiteral("--%1 mangler verdien %2").arg(name, option.valueName());
    }
    return std::nullopt;
}

// Parses `args` (the words after the command's name) into `parser`; the
// refusal as one line, or nothing when the command may run.
std::optional<QString> parse(QCommandLineParser& parser, const Command& command, const QStringList& args)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(command.options);
    parser.addOption(helpOption());
    if (auto refusal = misplacedValue(command, args))
        return refusal;
    if (!parser.parse(QStringList{QStringLiteral("storagecount")} + args)) {
        if (!parser.unknownOptionNames().isEmpty())
            return unknownOption(parser.unknownOptionNames().first(), args);
        return parser.errorText();
    }
    if (parser.isSet(HelpOption))
        return std::nullopt;
    if (auto refusal = blankOrRepeatedValue(parser, command))
        return refusal;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > command.positionals.size())
        return QStringLiteral("uventet argument «%1»").arg(positional.at(command.positionals.size()));
    if (positional.size() < command.positionals.size())
        return QStringLiteral("mangler %1").arg(command.positionals.at(positional.size()).name);
    for (const QString& option : command.required)
        if (parser.value(option).isEmpty())
            return QStringLiteral("mangler %1").arg(shown(*declaredOption(command, option)));
    return std::nullopt;
}

// "demo --db FIRMA [valg]": the name, what must be given, then the rest.
QString usage(const Command& command)
{
    QStringList words;
    if (!command.name.isEmpty())
        words << command.name;
    for (const Positional& p : command.positionals)
        words << p.name;
    for (const QString& option : command.required)
        words << shown(*declaredOption(command, option));
    words << QStringLiteral("[valg]");
    return words.join(QLatin1Char(' '));
}

void printOptions(QTextStream& out, const QList<QCommandLineOption>& options)
{
    QList<QCommandLineOption> all = options;
    all << helpOption();
    qsizetype width = 0;
    for (const QCommandLineOption& o : all)
        width = std::max(width, shown(o).size());
    for (const QCommandLineOption& o : all) {
        out << "  " << shown(o).leftJustified(width + 2) << o.description();
        if (!o.defaultValues().isEmpty())
            out << " (standard " << o.defaultValues().join(QLatin1Char(' ')) << ")";
        out << "\n";
    }
}

void printCommands(QTextStream& out, const QString& group)
{
    qsizetype width = 0;
    for (const auto& [name, command] : registry())
        if (!name.isEmpty() && (group.isEmpty() || name.startsWith(group + QLatin1Char(' '))))
            width = std::max(width, usage(command).size());
    for (const auto& [name, command] : registry())
        if (!name.isEmpty() && (group.isEmpty() || name.startsWith(group + QLatin1Char(' '))))
            out << "  " << usage(command).leftJustified(width + 2) << command.summary << "\n";
}

void printHelp(const Command& command)
{
    QTextStream out(stdout);
    out << "Bruk: storagecount " << usage(command) << "\n";
    if (command.name.isEmpty())
        out << "      storagecount KOMMANDO [valg]   (storagecount KOMMANDO --help viser valgene)\n";
    out << command.summary << "\n";
    if (!command.positionals.isEmpty()) {
        out << "\nArgumenter:\n";
        for (const Positional& p : command.positionals)
            out << "  " << p.name << "  " << p.description << "\n";
    }
    out << "\nValg:\n";
    printOptions(out, command.options);
    if (command.name.isEmpty()) {
        out << "\nKommandoer:\n";
        printCommands(out, QString());
    }
}

// "storagecount bench" alone, or with --help: the group's commands.
int groupHelp(const QString& group, const QStringList& args)
{
    const bool asked = args.size() == 2 && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"));
    if (!asked && args.size() > 1) {
        printError(QStringLiteral("ukjent kommando «%1 %2» (storagecount %1 --help viser kommandoene)").arg(group, args.at(1)));
        return 2;
    }
    QTextStream out(asked ? stdout : stderr);
    out << "Bruk: storagecount " << group << " KOMMANDO [valg]\n\nKommandoer:\n";
    printCommands(out, group);
    return asked ? 0 : 2;
}

int refuse(const Command& command, const QString& reason)
{
    const QString help = command.name.isEmpty() ? QStringLiteral("storagecount --help")
                                                : QStringLiteral("storagecount %1 --help").arg(command.name);
    printError(QStringLiteral("%1 (%2 viser valgene)").arg(reason, help));
    return 2;
}

// A run stopped by Ctrl-C ends with what it let go of, and the shell's code for it.
int stoppedRun()
{
    printError(host::interruption::summary());
    return ExitInterrupted;
}

int runChecked(const Command& command, const QCommandLineParser& parser)
{
    try {
        const int code = command.run(Arguments(parser));
        return host::interruption::stopped() ? stoppedRun() : code;
    } catch (const host::Interrupted&) {
        return stoppedRun();
    } catch (const UsageError& e) {
        return refuse(command, QString::fromUtf8(e.what()));
    } catch (const InputError& e) {
        printError(QString::fromUtf8(e.what()));
        return 2;
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
}

// Qt's own options of a windowed program ("-platform offscreen", "-style
// fusion") are taken out of the arguments by QApplication.
bool mayHoldQtOptions(const QStringList& args)
{
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QLatin1String("--")))
            return true;
    return false;
}

} // namespace

void printError(const QString& text)
{
    QString line = text;
    if (line.size() > LongestErrorLine) {
        qsizetype head = LongestErrorLine * 3 / 4;
        qsizetype tail = LongestErrorLine / 4;
        head -= line.at(head - 1).isHighSurrogate() ? 1 : 0;
        tail -= line.at(line.size() - tail).isLowSurrogate() ? 1 : 0;
        line = line.left(head) + QStringLiteral(" … ") + line.right(tail);
    }
    // The component's own texts may say it already ("Feil oppstod i …").
    if (!line.startsWith(QLatin1String("Feil")))
        line.prepend(QStringLiteral("Feil: "));
    QTextStream(stderr) << line << Qt::endl;
}

CommandRegistrar::CommandRegistrar(Command command)
{
    for (const QString& option : command.required)
        if (!declaredOption(command, option))
            qFatal("storagecount %s: --%s is required but not declared", qPrintable(command.name), qPrintable(option));
    const QString name = command.name;
    registry()[name] = std::move(command);
}

int runCommandLine(int& argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Found found = findCommand(args);
    if (!found.command && !found.group.isEmpty())
        return groupHelp(found.group, args);
    if (!found.command) {
        printError(QStringLiteral("ukjent kommando «%1» (storagecount --help viser kommandoene)").arg(args.first()));
        return 2;
    }
    const Command& command = *found.command;

    auto parser = std::make_unique<QCommandLineParser>();
    std::optional<QString> refusal = parse(*parser, command, args.mid(found.depth));
    std::unique_ptr<QCoreApplication> application;
    if (refusal && command.kind == CommandKind::Widgets && mayHoldQtOptions(args)) {
        application = std::make_unique<QApplication>(argc, argv);
        parser = std::make_unique<QCommandLineParser>();
        refusal = parse(*parser, command, QCoreApplication::arguments().mid(1 + found.depth));
    }
    if (refusal)
        return refuse(command, *refusal);
    if (parser->isSet(HelpOption)) {
        printHelp(command);
        return 0;
    }
    if (declaredOption(command, VersionOption) && parser->isSet(VersionOption)) {
        QTextStream(stdout) << "storagecount " << STORAGECOUNT_VERSION << "\n";
        return 0;
    }
    if (!application) {
        if (command.kind == CommandKind::Widgets) {
            application = std::make_unique<QApplication>(argc, argv);
        } else if (command.kind == CommandKind::Drawing) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else
            application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // A window has its own way to end; a command stops at its next line.
    if (command.kind != CommandKind::Widgets)
        host::interruption::catchSignals();
    return runChecked(command, *parser);
}

int runCommand(const QStringList& args)
{
    const Found found = findCommand(args);
    if (!found.command)
        throw std::logic_error("no command " + args.join(QLatin1Char(' ')).toStdString());
    QCommandLineParser parser;
    if (const auto refusal = parse(parser, *found.command, args.mid(found.depth)))
        return refuse(*found.command, *refusal);
    return runChecked(*found.command, parser);
}

} // namespace app
