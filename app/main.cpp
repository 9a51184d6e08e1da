#include "app/Commands.h"
#include "app/MainWindow.h"
#include "host/settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

void printUsage()
{
    QTextStream err(stderr);
    err << "Bruk: storagecount [--db STI|postgresql://...] [--user BRUKER] [--screenshot FIL.png]\n";
    for (const QString& usage : app::commandUsages())
        err << "      " << usage << "\n";
}

int runCommand(const app::Command& command, const QStringList& args)
{
    try {
        return command(args);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Feil: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

// First start: the user gets a small demo company to try the count sheet on.
bool ensureDemoCompany(const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    auto demo = app::findCommand(QStringLiteral("demo"));
    if (!demo)
        return false;
    const QStringList args{QStringLiteral("--positions"), QStringLiteral("2000"), QStringLiteral("--movements"),
                           QStringLiteral("20000"), QStringLiteral("--db"), target};
    return runCommand(*demo, args) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("storagecount"));
    QCoreApplication::setApplicationName(QStringLiteral("storagecount"));

    host::settings::applyNumberFormatSetting();

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        printUsage();
        return 0;
    }
    if (!args.isEmpty() && !args.first().startsWith(QLatin1String("--"))) {
        auto command = app::findCommand(args.first());
        if (!command) {
            printUsage();
            return 2;
        }
        if (app::commandNeedsWidgets(args.first())) {
            QApplication gui(argc, argv);
            return runCommand(*command, args.mid(1));
        }
        QCoreApplication core(argc, argv);
        return runCommand(*command, args.mid(1));
    }

    QApplication gui(argc, argv);
    const bool explicitCompany = args.contains(QStringLiteral("--db"));
    const QString target = app::companyTarget(args);
    if (!explicitCompany && !ensureDemoCompany(target)) {
        QTextStream(stderr) << "Feil: kunne ikke lage demofirmaet i " << target << "\n";
        return 1;
    }
    return app::runDesktop(target, app::optionValue(args, QStringLiteral("--user")));
}
