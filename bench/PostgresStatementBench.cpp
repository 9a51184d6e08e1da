/*
 * Times five statement shapes, each sent through HostDb as host-dialect text and also run as a
 * bare prepared PostgreSQL statement. samples picks N positions spread over the company, and each
 * Shape turns a sample either into host text or into parameters for its native form. Both paths
 * are timed by the best of three passes, their total row counts must agree, and both times and
 * their ratio are reported.
 */
#include "bench/PostgresStatementBench.h"

#include "bench/Bench.h"
#include "host/core/Clock.h"
#include "host/core/Error.h"
#include "host/db/HostDb.h"
#include "host/db/PostgresDatabase.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace bench {

namespace {

using host::db::PostgresDatabase;

// One position's values that fill the statements: its id, its item, its storage name and its
// smallest EAN, each text empty where there is none.
struct Sample {
    qint64 position;
    QString item;
    QString storageName;
    QString ean;
};

struct Shape {
    QString name;
    std::function<QString(const Sample&)> host;
    QString native;
    std::function<std::vector<QByteArray>(const Sample&)> params;
};

std::vector<Sample> samples(PostgresDatabase& db, int n)
{
    const host::db::Rows positions = db.query(QStringLiteral(
        "select vl.id, vl.vareident, coalesce(l.navn, ''), "
        "coalesce((select min(e.ean) from ean_nr e where e.varenr = vl.vareident), '') "
        "from varelager vl left join lager l on l.id = vl.lager order by vl.id"));
    if (positions.rows.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    std::vector<Sample> out;
    // Walks the positions by a fixed step, wrapping around, until n are taken. With 100 positions
    // and n = 30 the step is 3, giving indexes 0, 3, …, 87. With fewer positions than n the step
    // is 1 and positions repeat.
    const size_t step = std::max<size_t>(1, positions.rows.size() / size_t(n));
    for (size_t i = 0; out.size() < size_t(n); i = (i + step) % positions.rows.size()) {
        const QVariantList& r = positions.rows[i];
        out.push_back({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString()});
    }
    return out;
}

// The best of three runs: other programs on the machine only ever add time.
double seconds(const std::function<void()>& run)
{
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double s = double(timer.nsecsElapsed()) / 1e9;
        // The first pass sets best, and later passes can only lower it.
        best = i == 0 ? s : std::min(best, s);
    }
    return best;
}

} // namespace

int runPostgresStatementBench(const QString& target, int n)
{
    auto database = host::db::openDatabase(target);
    auto& server = dynamic_cast<PostgresDatabase&>(*database);
    host::Clock clock;
    host::db::HostDb hostDb(server, clock);
    const std::vector<Sample> lines = samples(server, n);
    // Two forms of the same day: the host text takes a dd.MM.yyyy date and the native parameter an
    // ISO timestamp at midnight.
    const QString moment = clock.now().toString(QStringLiteral("dd.MM.yyyy "));
    const QByteArray isoMoment = clock.now().date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();

    const std::vector<Shape> shapes = {
        {QStringLiteral("double_count"),
         [&](const Sample& s) {
             return QStringLiteral("select  max(id) as it from c..leveringslinje where varenr ='%1' and varelagerid = %2 "
                                   "and transdato + 1 >=  '%3'  and (pickid = -997 or pickid = -998)")
                 .arg(s.item)
                 .arg(s.position)
                 .arg(moment);
         },
         QStringLiteral("select max(id) from leveringslinje where varenr = $1 and varelagerid = $2 and "
                        "transdato + interval '1 day' >= $3 and (pickid = -997 or pickid = -998)"),
         [&](const Sample& s) {
             return std::vector<QByteArray>{s.item.toUtf8(), QByteArray::number(s.position), isoMoment};
         }},
        {QStringLiteral("in_out"),
         [](const Sample& s) { return QStringLiteral("select inn,ut from c..varelager where id =%1").arg(s.position); },
         QStringLiteral("select inn, ut from varelager where id = $1"),
         [](const Sample& s) { return std::vector<QByteArray>{QByteArray::number(s.position)}; }},
        {QStringLiteral("storage_by_name"),
         [](const Sample& s) {
             return QStringLiteral("select id as it from c..lager where navn = '%1'").arg(s.storageName);
         },
         QStringLiteral("select id from lager where navn = $1"),
         [](const Sample& s) { return std::vector<QByteArray>{s.storageName.toUtf8()}; }},
        {QStringLiteral("item_by_ean"),
         [](const Sample& s) { return QStringLiteral("select varenr as it from c..EAN_NR where EAN='%1'").arg(s.ean); },
         QStringLiteral("select varenr from ean_nr where ean = $1"),
         [](const Sample& s) { return std::vector<QByteArray>{s.ean.toUtf8()}; }},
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
                        "vareident = $1 order by L.id nulls first, LOK.navn nulls first"),
         [](const Sample& s) { return std::vector<QByteArray>{s.item.toUtf8()}; }},
    };

    QTextStream out(stdout);
    for (const Shape& shape : shapes) {
        // All host texts are built before timing, so formatting them is not measured.
        std::vector<QString> texts;
        texts.reserve(lines.size());
        for (const Sample& s : lines)
            texts.push_back(shape.host(s));
        qint64 hostRows = 0;
        // Kept outside the timer, so the one-time rewriting and preparing of the shape is not
        // counted in viaHost.
        hostDb.select(texts.front()); // the first of a shape is rewritten and prepared
        const double viaHost = seconds([&] {
            hostRows = 0;
            for (const QString& text : texts)
                hostRows += qint64(hostDb.select(text).rows.size());
        });
        // The native statement is prepared once per shape, before its timer starts.
        PostgresDatabase::Native native(server, shape.native);
        qint64 nativeRows = 0;
        const double bare = seconds([&] {
            nativeRows = 0;
            // Each non-null cell's text length goes into a volatile sum. This makes the bare path
            // read every value rather than only count rows, and keeps the loop from being
            // optimised away.
            volatile qsizetype sink = 0;
            for (const Sample& s : lines) {
                const int rows = native.run(shape.params(s));
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < native.columnCount(); ++c)
                        sink = sink + (native.isNull(r, c) ? 0 : native.text(r, c).size());
                }
                nativeRows += rows;
            }
        });
        // Equal row counts show that both paths answered the same statements; a mismatch stops the
        // bench.
        if (hostRows != nativeRows)
            throw host::Error(
                QStringLiteral("%1: %2 rader gjennom HostDb, %3 direkte").arg(shape.name).arg(hostRows).arg(nativeRows));
        report(QStringLiteral("statements.%1").arg(shape.name), qint64(lines.size()), viaHost);
        report(QStringLiteral("statements.%1.bare").arg(shape.name), qint64(lines.size()), bare);
        // Above 1 means HostDb costs more than the bare statement; e.g. 0.30 s against 0.12 s
        // prints 2.50.
        out << "statements." << shape.name << ".ratio " << QString::number(viaHost / bare, 'f', 2) << Qt::endl;
    }
    return 0;
}

} // namespace bench
