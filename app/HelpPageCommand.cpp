// `storagecount helppage EMNE`: the page the window's help opens for a
// topic, and so where the program found its help pages.
#include "app/Commands.h"
#include "app/ConsoleUi.h"

#include "component/common/Help.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

int runHelpPage(const app::Arguments& args)
{
    app::ConsoleUi ui;
    const QString page = component::qhelpMe(ui, component::defaultHelpFolder()).pageFor(args.positional(0));
    if (!QFileInfo::exists(page))
        throw std::runtime_error(QStringLiteral("fant ingen hjelpesider: %1 finnes ikke").arg(page).toStdString());
    QTextStream(stdout) << page << Qt::endl;
    return 0;
}

const app::CommandRegistrar helpPage({
    QStringLiteral("helppage"),
    QStringLiteral("skriver hjelpesiden vinduets hjelp åpner for emnet (et ukjent emne gir innholdssiden)"),
    {},
    {},
    {{QStringLiteral("EMNE"), QStringLiteral("emnet, f.eks. telling, lesinn eller nulltelling")}},
    runHelpPage,
});

} // namespace
