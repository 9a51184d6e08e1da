#include "app/CompanyLookups.h"
#include "bench/Bench.h"
#include "component/filter/FilterChoice.h"
#include "component/output/CountList.h"
#include "gui/CountListPrint.h"
#include "host/core/Error.h"
#include "host/db/Database.h"
#include "host/db/DemoCompany.h"
#include "host/db/Schema.h"
#include "host/session/Session.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The count list of the main storage of a demo company, read and written
// as a PDF: the walk of a storage of about `positions` positions. Without
// --db a demo company is made whose main storage holds about that many.
int runCountListBench(const app::Arguments& args)
{
    const qint64 wanted = args.number(QStringLiteral("positions"), 1, 1000000, 20000);
    QTemporaryDir dir;
    const bench::EnvScope settings("STORAGECOUNT_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    if (args.value(QStringLiteral("db")).isEmpty()) {
        auto database = host::db::openDatabase(copy, host::db::OpenMode::Create);
        host::db::createSchema(*database);
        host::db::DemoOptions options;
        // The main storage gets ten of every 21 positions, and some of
        // those are of items that keep no stock or are old.
        options.positions = wanted * 5 / 2;
        options.movements = options.positions;
        options.anchor = QDate::currentDate();
        host::db::buildDemoCompany(*database, options);
    } else {
        bench::copyCompany(args.value(QStringLiteral("db")), copy);
    }
    const std::unique_ptr<host::Session> us = app::openSession(copy, QString());
    component::FilterChoice mainStorage;
    mainStorage.Storage = 1;

    QElapsedTimer timer;
    timer.start();
    const host::report::CountList list = component::CountListOfSelection(*us, mainStorage, QString(), false);
    const double read = timer.nsecsElapsed() / 1e9;
    const QString pdf = dir.filePath(QStringLiteral("telleliste.pdf"));
    timer.start();
    if (!gui::writeCountListPdf(list, pdf) || QFile(pdf).size() == 0)
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(pdf));
    const double write = timer.nsecsElapsed() / 1e9;

    const auto n = qint64(list.lines.size());
    bench::report(QStringLiteral("countlist.read"), n, read);
    bench::report(QStringLiteral("countlist.pdf"), n, write);
    bench::report(QStringLiteral("countlist"), n, read + write);
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench countlist"),
    QStringLiteral("Måler tellelisten for hovedlageret, lest og skrevet som PDF (uten --db lages et demofirma)"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("positions"), QStringLiteral("omtrent så mange posisjoner på hovedlageret"),
                        QStringLiteral("N"), QStringLiteral("20000"))},
    {},
    {},
    runCountListBench,
    app::CommandKind::Drawing,
});

} // namespace
