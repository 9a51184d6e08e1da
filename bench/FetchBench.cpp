#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/SheetOnCopy.h"
#include "component/filter/FilterChoice.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

using component::FilterChoice;

// The storage with the most positions and the widest range of its
// locations, by name, that holds at most n of them (items not expired).
FilterChoice pickSelection(host::Session& us, int n)
{
    const QVariant storage = us.hostDb().scalar(QStringLiteral(
        "select top 1 lager from c..varelager where isnull(lager,0) <> 0 group by lager order by count(*) desc"));
    if (storage.isNull())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    FilterChoice choice;
    choice.Storage = storage.toInt();
    choice.FyllutAntall = true;
    const host::db::Rows perLocation = us.db().select(
        QStringLiteral("select c..varelokasjon.navn as navn, count(*) as n from c..varelager as vl"
                       " join c..varelokasjon on c..varelokasjon.id = vl.lokasjonid"
                       " left join c..varer as v on v.varenr = vl.vareident"
                       " where vl.lager = %1 and isnull(v.utgaatt,0) = 0"
                       " group by c..varelokasjon.navn order by c..varelokasjon.navn")
            .arg(choice.Storage));
    qint64 total = 0;
    for (const QVariantList& row : perLocation.rows) {
        if (total + row.at(1).toLongLong() > n)
            break;
        total += row.at(1).toLongLong();
        if (choice.FromLocationStr.isEmpty())
            choice.FromLocationStr = row.at(0).toString();
        choice.ToLocationStr = row.at(0).toString();
    }
    if (choice.FromLocationStr.isEmpty())
        throw host::Error(QStringLiteral("Ingen lokasjon har så få som %1 posisjoner").arg(n));
    return choice;
}

// The fetched rows as the bare database gives them: one prepared select
// with the same joins, condition and order, every cell read.
qint64 bareSelect(bench::BareDriver& driver, const FilterChoice& choice)
{
    auto select = driver.prepare(
        QStringLiteral("select vl.id, vl.vareident, v.varenavn1, vl.lager, lager.navn, vl.lokasjonid, varelokasjon.navn,"
                       " v.enhet, vl.inn, vl.ut, vl.reservert, v.omregningsfaktor, v.basisenhet from varelager as vl"
                       " left join varer as v on v.varenr = vl.vareident"
                       " left join lager on lager.id = vl.lager"
                       " left join varelokasjon on varelokasjon.id = vl.lokasjonid"
                       " where vl.lager = ?1 and ((varelokasjon.navn >= ?2 and varelokasjon.navn <= ?3)"
                       " or (varelokasjon.navn >= ?3 and varelokasjon.navn <= ?2)) and coalesce(v.utgaatt,0) = 0"
                       " order by coalesce(varelokasjon.navn,''), vl.vareident, vl.id"));
    return select->run({qint64(choice.Storage), choice.FromLocationStr.toUtf8(), choice.ToLocationStr.toUtf8()});
}

// The filter fetch with fill out of up to N lines into the sheet, beside the
// same rows read by a bare prepared select, and the library's count of them
// alone; the best of a few runs each.
std::vector<bench::Figure> measureFetch(const QString& company, int n, int runs)
{
    bench::SheetOnCopy run(company);
    app::ConsoleSheet& console = run.console();
    component::frmCount& sheet = console.sheet();
    const FilterChoice choice = pickSelection(console.us(), n);
    auto driver = bench::BareDriver::on(console.us().database());
    bareSelect(*driver, choice); // the pages in memory for both

    // The stock library's count alone: the part of the fetch that the bare
    // select does not do.
    auto stock = console.us().create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    qint64 lines = 0;
    qint64 bareRows = 0;
    // The sheet and the bare select take turns.
    const auto [ours, bare] = bench::bestOfTurns(
        runs,
        [&] {
            QElapsedTimer timer;
            timer.start();
            if (sheet.p_FilterCommand([&](component::SheetContext&) { return std::optional<FilterChoice>(choice); })
                != component::FilterOutcome::Fetched)
                throw host::Error(QStringLiteral("Hentingen ble avvist"));
            const double seconds = timer.nsecsElapsed() / 1e9;
            lines = sheet.lines().RowCount();
            return seconds;
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            bareRows = bareSelect(*driver, choice);
            return timer.nsecsElapsed() / 1e9;
        });
    const double count = bench::bestOf(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        stock->CountFilterListRowsEx(choice.Storage, choice.FromLocationStr, choice.ToLocationStr, choice.Group,
                                     choice.ToShow, choice.Old_Articles);
        return timer.nsecsElapsed() / 1e9;
    });
    if (bareRows != lines)
        throw host::Error(QStringLiteral("Arket fikk %1 linjer, databasen %2 rader").arg(lines).arg(bareRows));
    return {{QStringLiteral("fetch"), lines, ours, bare, 2.0}, {QStringLiteral("fetch.count"), lines, count, {}, {}, true}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("fetch"), 32000, 32000, [](const QString& company, int lines) {
                                           return measureFetch(company, lines, 5);
                                       }});

int runFetchBench(const app::Arguments& args)
{
    bench::reportAll(measureFetch(args.value(QStringLiteral("db")),
                                  int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines)),
                                  int(args.number(QStringLiteral("runs"), 1, 100))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench fetch"),
    QStringLiteral("Måler henting etter filter med utfylling mot en bar select"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("høyst så mange linjer"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("runs"), QStringLiteral("antall runder"), QStringLiteral("R"),
                        QStringLiteral("3"))},
    {QStringLiteral("db")},
    {},
    runFetchBench,
});

} // namespace
