/*
 * Measures the zero count into the sheet against its own statements run bare, for a current and a
 * historic date range. chooseSelection fills each choice with storages and locations. The sheet
 * builds the statement from that choice, and the dialect rewrites it once for the bare driver.
 * Both sides are timed best of Rounds after a warm-up. The sheet's line count must equal the bare
 * total, capped at RowLimit.
 */
#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/SheetOnCopy.h"
#include "component/sheet/frmCount.h"
#include "component/zerocount/ZeroCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using component::ZeroCountChoice;
using component::ZeroCountStatement;

// Timed runs per side; the best one is reported.
constexpr int Rounds = 3;

// Storages and locations holding about n positions: every storage (and the
// undefined one) from the limit up, else locations taken in order until
// they hold n.
void chooseSelection(host::Session& us, int n, ZeroCountChoice& choice)
{
    // From RowLimit up, every storage plus storage 0 is chosen, and no locations.
    if (n >= ZeroCountStatement::RowLimit) {
        choice.storages << 0;
        for (const QVariantList& r : us.db().select(QStringLiteral("select id from c..lager")).rows)
            choice.storages << qint32(r.at(0).toLongLong());
        return;
    }
    // Whole locations are added until held reaches n, so held can overshoot. With n = 100 and
    // locations of 60 and 50 positions, both are taken and held ends at 110.
    qint64 held = 0;
    // Only positions with both a storage and a location are counted.
    const host::db::Rows perLocation = us.db().select(QStringLiteral(
        "select lager, lokasjonid, count(*) as n from c..varelager where isnull(lager,0) <> 0 and isnull(lokasjonid,0) <> 0"
        " group by lager, lokasjonid order by lager, lokasjonid"));
    for (const QVariantList& r : perLocation.rows) {
        if (held >= n)
            break;
        const qint32 storage = qint32(r.at(0).toLongLong());
        // A storage is added once, however many of its locations are taken.
        if (!choice.storages.contains(storage))
            choice.storages << storage;
        choice.locations << qint32(r.at(1).toLongLong());
        held += r.at(2).toLongLong();
    }
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

// The zero count into the sheet for today and for a date a month back (the
// book stock summed from the movements), beside the same statements run
// bare: rewritten once, prepared, bound, every cell read, without the text
// table or the sheet. The best of a few runs each, all on a warm file.
std::vector<bench::Figure> measureZeroCount(const QString& company, int lines)
{
    bench::SheetOnCopy run(company);
    app::ConsoleSheet& console = run.console();
    component::frmCount& sheet = console.sheet();
    host::Session& us = console.us();
    auto driver = bench::BareDriver::on(us.database());
    const QDate today = us.clock().today();

    struct Case {
        const char* name;
        QDate from, to;
    };
    // today covers the last thirty days; historic covers sixty to thirty days back.
    const Case cases[] = {{"today", today.addDays(-30), today}, {"historic", today.addDays(-60), today.addDays(-30)}};
    std::vector<bench::Figure> figures;
    for (const Case& c : cases) {
        // A fresh choice for each case, so the selections of the two cases never mix.
        ZeroCountChoice choice;
        choice.fromDate = dateText(c.from);
        choice.countDate = dateText(c.to);
        chooseSelection(us, lines, choice);
        const component::ZeroCountDialog chosen = [&choice](component::SheetContext&) { return std::optional(choice); };
        const ZeroCountStatement statement = sheet.p_ZeroCountStatement(choice);

        // Rewritten once here; the sheet's path rewrites on each run.
        const host::db::SqlDialect::Statement select = us.hostDb().dialect().rewrite(statement.select);
        const host::db::SqlDialect::Statement count = us.hostDb().dialect().rewrite(statement.count);
        auto bareSelect = driver->prepare(select.sql);
        auto bareCount = driver->prepare(count.sql);
        const auto valuesOf = [](const QVariantList& params) {
            bench::BareValues values;
            for (const QVariant& p : params)
                values.push_back(bench::BareDriver::valueOf(p));
            return values;
        };
        const bench::BareValues selectValues = valuesOf(select.params);
        const bench::BareValues countValues = valuesOf(count.params);
        qint64 total = 0;
        qint64 rows = 0;
        // A select returning exactly RowLimit rows may have been cut off, so the count statement
        // supplies the true total.
        const auto runBare = [&] {
            QElapsedTimer timer;
            timer.start();
            rows = bareSelect->run(selectValues);
            total = rows;
            if (rows == ZeroCountStatement::RowLimit) {
                bareCount->run(countValues);
                total = bareCount->first(0).toLongLong();
            }
            return timer.nsecsElapsed() / 1e9;
        };
        runBare(); // the pages in memory for both
        const double bare = bench::bestOf(Rounds, runBare);

        int got = 0;
        const double ours = bench::bestOf(Rounds, [&] {
            // The sheet is marked clean and emptied before each run, outside the timed part.
            sheet.setDirty(false);
            sheet.p_Clean();
            QElapsedTimer timer;
            timer.start();
            sheet.p_nulltelling(chosen);
            const double seconds = timer.nsecsElapsed() / 1e9;
            // The line count is kept from the last run only.
            got = sheet.lines().RowCount();
            return seconds;
        });
        // The sheet holds at most RowLimit lines, so it is checked against the smaller of total
        // and RowLimit.
        if (got != qMin<qint64>(total, ZeroCountStatement::RowLimit))
            throw host::Error(QStringLiteral("Nulltellingen ga %1 linjer, setningen %2").arg(got).arg(total));
        figures.push_back({QStringLiteral("zerocount.") + QLatin1String(c.name), got, ours, bare, 2.0});
    }
    return figures;
}

const bench::LongRunRegistrar longRun({QStringLiteral("zerocount"), ZeroCountStatement::RowLimit,
                                       ZeroCountStatement::RowLimit, measureZeroCount});

int runZeroCountBench(const app::Arguments& args)
{
    // lines is bounded by ZeroCountStatement::RowLimit.
    bench::reportAll(measureZeroCount(args.value(QStringLiteral("db")),
                                      int(args.number(QStringLiteral("lines"), 1, ZeroCountStatement::RowLimit))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench zerocount"),
    QStringLiteral("Måler nulltellingen (i dag og en måned tilbake) mot de samme setningene alene"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("omtrent så mange linjer, høyst 10000"),
                        QStringLiteral("N"), QStringLiteral("10000"))},
    {QStringLiteral("db")},
    {},
    runZeroCountBench,
});

} // namespace
