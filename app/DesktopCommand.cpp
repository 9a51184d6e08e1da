// `storagecount [--db FIRMA] [--user BRUKER]`: the count sheet in a window.
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/MainWindow.h"

#include <QFileInfo>

namespace {

// First start: the user gets a small demo company to try the count sheet on.
bool ensureDemoCompany(const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    return app::runCommand({QStringLiteral("demo"), QStringLiteral("--positions"), QStringLiteral("2000"),
                            QStringLiteral("--movements"), QStringLiteral("20000"), QStringLiteral("--db"), target})
        == 0;
}

int runDesktop(const app::Arguments& args)
{
    const QString target = args.company();
    if (!args.isSet(QStringLiteral("db")) && !ensureDemoCompany(target)) {
        app::printError(QStringLiteral("kunne ikke lage demofirmaet i ") + target);
        return 1;
    }
    return app::runDesktop(target, args.user(), args.value(QStringLiteral("screenshot")));
}

const app::CommandRegistrar desktop({
    QString(),
    QStringLiteral("Åpner tellearket på firmaet (uten --db: på demofirmaet i brukerens datamappe, laget første gang)"),
    {app::dbOption(), app::userOption(),
     QCommandLineOption(QStringLiteral("screenshot"), QStringLiteral("lagrer vinduet som bilde og avslutter"),
                        QStringLiteral("FIL.png")),
     QCommandLineOption(QStringLiteral("version"), QStringLiteral("viser versjonen"))},
    {},
    {},
    runDesktop,
    app::CommandKind::Widgets,
});

} // namespace
