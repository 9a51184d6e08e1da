/*
 * Compares the statements an import or a save repeats once per line, sent through HostDb as the
 * component writes them, with hand-written prepared statements run on the backend driver. Samples
 * are drawn from the company's stock positions. Each Shape turns a sample into a host text, and
 * into bare SQL plus bound values. Both sides run over the same samples, best of three, and their
 * row totals must match before the shape is reported.
 */
#include "app/CompanyLookups.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "host/core/Clock.h"
#include "host/core/Error.h"
#include "host/db/HostDb.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace {

using host::db::Backend;

// One stock position: its id, item, storage name and smallest EAN, the last two empty when absent.
struct Sample {
    qint64 position;
    QString item;
    QString storageName;
    QString ean;
};

// One statement shape as the component sends it (a new text per line, the
// literals changed) and the same read as a bare prepared statement of each
// backend, with its values.
struct Shape {
    QString name;
    // Builds a fresh text with the sample's values written in as literals, as the component sends
    // it.
    std::function<QString(const Sample&)> host;
    QString sqlite;
    QString postgres; // empty: as for SQLite
    // Values in the order of the placeholders ?1, ?2, ?3 in the bare SQL.
    std::function<bench::BareValues(const Sample&)> values;
};

// Picks n positions evenly spread over all positions, wrapping round and repeating when n exceeds
// their number. With 100 positions and n = 30 the step is 3, giving indices 0, 3, …, 87. With 10
// positions and n = 25 the step is 1, and indices run 0..9 twice, then 0..4.
std::vector<Sample> samples(host::db::Database& db, int n)
{
    // coalesce turns a missing storage name or EAN into an empty string. Ordering by id makes the
    // sample the same on every run.
    const host::db::Rows positions = db.query(QStringLiteral(
        "select vl.id, vl.vareident, coalesce(l.navn, ''),"
        " coalesce((select min(e.ean) from ean_nr e where e.varenr = vl.vareident), '')"
        " from varelager vl left join lager l on l.id = vl.lager order by vl.id"));
    // Without rows, the modulo in the loop below would divide by zero.
    if (positions.rows.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    std::vector<Sample> out;
    const size_t step = std::max<size_t>(1, positions.rows.size() / size_t(n));
    for (size_t i = 0; out.size() < size_t(n); i = (i + step) % positions.rows.size()) {
        const QVariantList& r = positions.rows[i];
        out.push_back({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString()});
    }
    return out;
}

// The statement shapes an import or a save repeats once per line, through
// HostDb (tokenize, find the rewrite by shape, bind, step, convert) and as
// bare prepared statements of the backend; reports both and their ratio.
int runStatementBench(const app::Arguments& args)
{
    const int n = int(args.number(QStringLiteral("n"), 1, 10'000'000));
    auto database = app::openCompany(args.value(QStringLiteral("db")));
    host::Clock clock;
    host::db::HostDb hostDb(*database, clock);
    auto driver = bench::BareDriver::on(*database);
    const std::vector<Sample> lines = samples(*database, n);
    // The host text wants a dd.MM.yyyy literal followed by a space. The bare statements bind the
    // same day as an ISO midnight timestamp.
    const QString moment = clock.now().toString(QStringLiteral("dd.MM.yyyy "));
    const QByteArray isoMoment = clock.now().date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();

    const std::vector<Shape> shapes = {
        {QStringLiteral("double_count"),
         [&](const Sample& s) {
             // The host form adds one to transdato. The bare forms express the same shift in each
             // backend's date arithmetic.
             return QStringLiteral("select  max(id) as it from c..leveringslinje where varenr ='%1' and varelagerid = %2 "
                                   "and transdato + 1 >=  '%3'  and (pickid = -997 or pickid = -998)")
                 .arg(s.item)
                 .arg(s.position)
                 .arg(moment);
         },
         QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2 and "
                        "datetime(julianday(transdato) + 1) >= ?3 and (pickid = -997 or pickid = -998)"),
         QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2 and "
                        "transdato + interval '1 day' >= ?3 and (pickid = -997 or pickid = -998)"),
         [&](const Sample& s) { return bench::BareValues{s.item.toUtf8(), s.position, isoMoment}; }},
        {QStringLiteral("in_out"),
         [](const Sample& s) { return QStringLiteral("select inn,ut from c..varelager where id =%1").arg(s.position); },
         QStringLiteral("select inn, ut from varelager where id = ?1"), QString(),
         [](const Sample& s) { return bench::BareValues{s.position}; }},
        {QStringLiteral("storage_by_name"),
         [](const Sample& s) {
             return QStringLiteral("select id as it from c..lager where navn = '%1'").arg(s.storageName);
         },
         QStringLiteral("select id from lager where navn = ?1"), QString(),
         [](const Sample& s) { return bench::BareValues{s.storageName.toUtf8()}; }},
        {QStringLiteral("item_by_ean"),
         [](const Sample& s) { return QStringLiteral("select varenr as it from c..EAN_NR where EAN='%1'").arg(s.ean); },
         QStringLiteral("select varenr from ean_nr where ean = ?1"), QString(),
         [](const Sample& s) { return bench::BareValues{s.ean.toUtf8()}; }},
        {QStringLiteral("positions_of_item"),
         [](const Sample& s) {
             return QStringLiteral("SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as "
                                   "Lokasjonsnavn, isnull(inn,0)-isnull(ut,0) as Antall FROM (c..Varelager VL left "
                                   "join c..Lager L on VL.Lager=L.ID) LEFT JOIN c..Varelokasjon LOK on "
                                   "VL.LokasjonID=LOK.ID WHERE Vareident='%1' ORDER BY L.ID, LOK.Navn")
                 .arg(s.item);
         },
         QStringLiteral("select L.id, L.navn, LOK.id, LOK.navn, coalesce(inn,0)-coalesce(ut,0) from varelager VL left "
                        "join lager L on VL.lager = L.id left join varelokasjon LOK on VL.lokasjonid = LOK.id where "
                        "vareident = ?1 order by L.id, LOK.navn collate hostci"),
         QStringLiteral("select L.id, L.navn, LOK.id, LOK.navn, coalesce(inn,0)-coalesce(ut,0) from varelager VL left "
                        "join lager L on VL.lager = L.id left join varelokasjon LOK on VL.lokasjonid = LOK.id where "
                        "vareident = ?1 order by L.id nulls first, LOK.navn nulls first"),
         [](const Sample& s) { return bench::BareValues{s.item.toUtf8()}; }},
    };

    QTextStream out(stdout);
    for (const Shape& shape : shapes) {
        // All texts are built before timing, so string formatting stays out of the timed loop.
        std::vector<QString> texts;
        texts.reserve(lines.size());
        for (const Sample& s : lines)
            texts.push_back(shape.host(s));
        qint64 hostRows = 0;
        hostDb.select(texts.front()); // the first of a shape is rewritten and prepared
        const double viaHost = bench::bestOf(3, [&] {
            QElapsedTimer timer;
            timer.start();
            // Reset in every round, so only the last round's total is compared.
            hostRows = 0;
            for (const QString& text : texts)
                hostRows += qint64(hostDb.select(text).rows.size());
            return timer.nsecsElapsed() / 1e9;
        });
        // Postgres uses its own text when one is given; every other case uses the SQLite text.
        auto bare = driver->prepare(driver->backend() == Backend::Postgres && !shape.postgres.isEmpty() ? shape.postgres
                                                                                                        : shape.sqlite);
        qint64 bareRows = 0;
        const double bareSeconds = bench::bestOf(3, [&] {
            QElapsedTimer timer;
            timer.start();
            bareRows = 0;
            for (const Sample& s : lines)
                bareRows += bare->run(shape.values(s));
            return timer.nsecsElapsed() / 1e9;
        });
        // Different totals mean the two forms do not read the same data, so no figure is reported.
        if (hostRows != bareRows)
            throw host::Error(QStringLiteral("%1: %2 rader gjennom HostDb, %3 direkte").arg(shape.name).arg(hostRows).arg(bareRows));
        // The HostDb time and the bare time go into one figure for the shape, counted over all
        // samples.
        bench::reportAll({{QStringLiteral("statements.%1").arg(shape.name), qint64(lines.size()), viaHost, bareSeconds, {}}});
    }
    return 0;
}

const app::CommandRegistrar statementBench({
    QStringLiteral("bench statements"),
    QStringLiteral("Måler setningene importen og lagringen gjentar, mot rene setninger"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("n"), QStringLiteral("antall setninger av hver form"), QStringLiteral("N"),
                        QStringLiteral("20000"))},
    {QStringLiteral("db")},
    {},
    runStatementBench,
});

} // namespace
