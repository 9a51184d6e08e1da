#include "app/ConsoleSheet.h"
#include "bench/Bench.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using component::ZeroCountChoice;

// Every storage of the company and the undefined one.
QList<qint32> allStorages(host::Session& us)
{
    QList<qint32> ids{0};
    for (const QVariantList& r : us.db().select(QStringLiteral("select id from c..lager")).rows)
        ids << qint32(r.at(0).toLongLong());
    return ids;
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

// The zero count into the sheet over every storage, for today and for a
// date a month back (the book stock summed from the movements), beside the
// same statements run bare on the database: prepared, bound, rows read as
// values, without the dialect, the text table or the sheet. Each is run
// twice and the second run reported, so both read a warm file.
int runZeroCountBench(const app::Arguments& args)
{
    const QString company = args.value(QStringLiteral("db"));
    QTemporaryDir dir;
    qputenv("STORAGECOUNT_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    if (!QFile::copy(company, copy))
        throw host::Error(QStringLiteral("Kan ikke kopiere %1").arg(company));

    app::ConsoleSheet console(copy);
    component::frmCount& sheet = console.sheet();
    host::Session& us = console.us();
    const QDate today = us.clock().today();

    struct Case {
        const char* name;
        QDate from, to;
    };
    const Case cases[] = {{"today", today.addDays(-30), today}, {"historic", today.addDays(-60), today.addDays(-30)}};
    for (const Case& c : cases) {
        ZeroCountChoice choice;
        choice.fromDate = dateText(c.from);
        choice.countDate = dateText(c.to);
        choice.storages = allStorages(us);
        const component::ZeroCountDialog chosen = [&choice](component::frmCount&) { return std::optional(choice); };
        const component::ZeroCountStatement statement = sheet.p_ZeroCountStatement(choice);
        const QString name = QStringLiteral("zerocount.") + QLatin1String(c.name);

        for (int run = 1; run <= 2; ++run) {
            QElapsedTimer timer;
            timer.start();
            const host::db::SqlDialect::Statement select = us.hostDb().dialect().rewrite(statement.select);
            const host::db::Rows rows = us.database().query(select.sql, select.params);
            qint64 total = qint64(rows.rows.size());
            if (total == component::ZeroCountStatement::RowLimit) {
                const host::db::SqlDialect::Statement count = us.hostDb().dialect().rewrite(statement.count);
                total = us.database().query(count.sql, count.params).rows.front().front().toLongLong();
            }
            const double bare = timer.nsecsElapsed() / 1e9;

            sheet.setDirty(false);
            sheet.p_Clean();
            timer.restart();
            sheet.p_nulltelling(chosen);
            const double seconds = timer.nsecsElapsed() / 1e9;
            const int lines = sheet.lines().RowCount();
            if (lines != qMin<qint64>(total, component::ZeroCountStatement::RowLimit))
                throw host::Error(QStringLiteral("Nulltellingen ga %1 linjer, setningen %2").arg(lines).arg(total));
            if (run == 2) {
                bench::report(name, lines, seconds);
                bench::report(name + QStringLiteral(".bare"), qint64(rows.rows.size()), bare);
            }
        }
    }
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench zerocount"),
    QStringLiteral("Måler nulltellingen (i dag og en måned tilbake) mot de samme setningene alene"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA"))},
    {QStringLiteral("db")},
    {},
    runZeroCountBench,
});

} // namespace
