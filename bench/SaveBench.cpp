/*
 * Times the count sheet's Save of N lines on one copy of a company against the same reads and
 * writes done bare on a second copy, split into the same batches. Lines are sampled positions with
 * counts at or just above their books, and each round raises every count one unit so that each
 * save posts again. On a file the bare save goes line by line through prepared statements. On a
 * PostgreSQL server it sends two array statements per batch, since there round trips cost most.
 * `bench save` can put a LatencyProxy in front of the server.
 */
#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/LatencyProxy.h"
#include "bench/LongRun.h"
#include "component/save/CountLock.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/db/PostgresDatabase.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using host::Amount;

// A NUMERIC column as the database hands it back, without floating point.
Amount amountOf(const QByteArray& text)
{
    // Text that does not parse as an amount counts as zero.
    return Amount::parse(QString::fromUtf8(text), QLatin1Char('.')).value_or(Amount());
}

struct Line {
    qint64 id;
    QString item;
    qint64 storage, location;
    Amount inn, out, count;
};

// Positions spread over the company, each counted one to two units above
// its books, every third at its books (a difference of 0).
std::vector<Line> pickLines(host::Session& us, int n)
{
    const host::db::Rows all = us.db().select(QStringLiteral(
        "select vl.id, vl.vareident, isnull(vl.lager,0) as lager, isnull(vl.lokasjonid,0) as lok, isnull(vl.inn,0) as inn,"
        " isnull(vl.ut,0) as ut from c..varelager as vl join c..varer as v on v.varenr = vl.vareident"
        " where isnull(v.lagertype,0) <> 3 order by vl.id"));
    // Positions whose item's lagertype is not 3 are taken by a fixed step, stopping at n or at the
    // end of the list.
    const size_t step = std::max<size_t>(1, all.rows.size() / size_t(n));
    std::vector<Line> lines;
    for (size_t i = 0; i < all.rows.size() && qsizetype(lines.size()) < n; i += step) {
        const QVariantList& r = all.rows[i];
        Line l{r[0].toLongLong(), r[1].toString(), r[2].toLongLong(), r[3].toLongLong(),
               Amount::fromVariant(r[4]).value_or(Amount()), Amount::fromVariant(r[5]).value_or(Amount()), Amount()};
        // Index 0 is at its books, index 1 is one unit above, index 2 two above, then the pattern
        // repeats. E.g. 10 in and 4 out at index 4 gives a count of 7. Books below zero are
        // counted from zero.
        l.count = std::max(l.inn - l.out, Amount()) + Amount::fromUnits(qint64(lines.size() % 3));
        lines.push_back(l);
    }
    return lines;
}

// The lines of each batch of the save: it posts the lines between two looks
// at the posting lock together, in one transaction.
std::vector<std::pair<size_t, size_t>> batchesOf(size_t n)
{
    std::vector<std::pair<size_t, size_t>> batches;
    // Row 1 always opens a batch, as does every row IsCheckLine accepts; the pairs are zero-based
    // and half-open. If among rows 1 to 6 only row 4 were accepted, the result would be {0,3} and
    // {3,6}.
    for (size_t row = 1; row <= n; ++row)
        if (component::CountLock::IsCheckLine(int(row), 1) || batches.empty())
            batches.emplace_back(row - 1, row);
        else
            batches.back().second = row;
    return batches;
}

// The bare save on a file: per line the position's in and out, one count
// line inserted and the position updated, prepared statements; a commit
// after each batch of the save.
double bareSaveInFile(bench::BareDriver& driver, const std::vector<Line>& lines, int round)
{
    // The statements are prepared before the timer starts, so only running them is measured.
    auto figures = driver.prepare(QStringLiteral("select inn, ut from varelager where id = ?1"));
    auto insert = driver.prepare(QStringLiteral("insert into leveringslinje (varenr, varelagerid, transdato, dato, antall,"
                                                " Total, pickid, sign) values (?1, ?2, ?3, ?3, ?4, ?5, -997, 'bench')"));
    auto update = driver.prepare(
        QStringLiteral("update varelager set inn = coalesce(inn,0) + ?1, ut = coalesce(ut,0) + ?2 where id = ?3"));
    // One timestamp serves every line of the round.
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    QElapsedTimer timer;
    timer.start();
    for (const auto& [from, to] : batchesOf(lines.size())) {
        driver.begin();
        for (size_t i = from; i < to; ++i) {
            const Line& l = lines[i];
            const Amount count = l.count + Amount::fromUnits(round);
            figures->run({qint64(l.id)});
            // The books are read back from the database. Once round 0 has set them to the count,
            // each later round's one-unit rise posts a difference of 1.
            const Amount difference = count - (amountOf(figures->first(0)) - amountOf(figures->first(1)));
            insert->run({l.item.toUtf8(), qint64(l.id), now, host::db::numberLiteral(difference).toUtf8(),
                         host::db::numberLiteral(count).toUtf8()});
            // A positive difference goes to inn and a negative one to ut. E.g. a count of 5
            // against books of 6 adds 1 to ut and 0 to inn.
            update->run({host::db::numberLiteral(std::max(difference, Amount())).toUtf8(),
                         host::db::numberLiteral(std::max(-difference, Amount())).toUtf8(), qint64(l.id)});
        }
        driver.commit();
    }
    return timer.nsecsElapsed() / 1e9;
}

QByteArray arrayOf(const QStringList& items)
{
    // A PostgreSQL array literal, e.g. {1,2,3}.
    return (QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

// The bare save on a server, a round trip being what costs: per batch of
// the save one select of its positions' in and out, and one statement that
// inserts its count lines and updates its positions, the differences taken
// from the books in it (its own commit).
double bareSaveOnServer(bench::BareDriver& driver, const std::vector<Line>& lines, int round)
{
    auto figures = driver.prepare(QStringLiteral("select id, inn, ut from varelager where id = any(?1::bigint[])"));
    // One statement per batch. d takes each difference from the books as they stand before the
    // statement, i inserts the count lines, and the update moves inn or ut, all in one implicit
    // transaction.
    auto write = driver.prepare(QStringLiteral(
        "with r as (select * from unnest(?1::bigint[], ?2::text[], ?3::numeric[]) as r(id, item, cnt)),"
        " d as (select r.id, r.item, r.cnt, r.cnt - (coalesce(v.inn,0) - coalesce(v.ut,0)) as diff"
        " from r join varelager v on v.id = r.id),"
        " i as (insert into leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
        " select item, id, ?4, ?4, diff, cnt, -997, 'bench' from d)"
        " update varelager v set inn = coalesce(v.inn,0) + greatest(d.diff,0), ut = coalesce(v.ut,0) + greatest(-d.diff,0)"
        " from d where v.id = d.id"));
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    QElapsedTimer timer;
    timer.start();
    for (const auto& [from, to] : batchesOf(lines.size())) {
        QStringList ids, items, counts;
        for (size_t i = from; i < to; ++i) {
            const Line& l = lines[i];
            ids << QString::number(l.id);
            // Items are double-quoted as array elements, so commas or spaces in them stay inside
            // one element.
            items << QLatin1Char('"') + l.item + QLatin1Char('"');
            counts << host::db::numberLiteral(l.count + Amount::fromUnits(round));
        }
        // Run for its round trip; its rows are not read.
        figures->run({arrayOf(ids)});
        write->run({arrayOf(ids), arrayOf(items), arrayOf(counts), now});
    }
    return timer.nsecsElapsed() / 1e9;
}

// The sheet's save of N lines on a copy of a company, beside the same reads
// and writes done bare on another copy with the same commit points. Each
// round saves the lines again, one unit higher.
std::vector<bench::Figure> measureSave(const QString& company, int n)
{
    constexpr int Rounds = 3;
    QTemporaryDir dir;
    // The stored copy of the sheet goes to this run's own settings.
    const bench::EnvScope settings("STORAGECOUNT_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
    // Two copies of the same company, so the bare save starts from the same books as the sheet's.
    // Both are destroyed before the EnvScope and the temporary folder.
    const bench::CompanyCopy sheetCopy(company, dir.path(), QStringLiteral("sheet"));
    const bench::CompanyCopy bareCopy(company, dir.path(), QStringLiteral("bare"));

    std::vector<Line> lines;
    double ours = 0;
    {
        // The sheet's console lives in this block, so it is closed before the bare save opens its
        // own session.
        app::ConsoleSheet console(sheetCopy.target());
        console.ui().setQuiet(true);
        component::frmCount& sheet = console.sheet();
        // Lines are picked on the sheet's copy; the bare copy holds the same positions.
        lines = pickLines(console.us(), n);
        const auto& c = sheet.lines().col();
        int round = 0;
        ours = bench::bestOf(Rounds, [&] {
            int row = 0;
            for (const Line& l : lines) {
                ++row;
                const Amount count = l.count + Amount::fromUnits(round);
                sheet.lines().setCell(row, component::SheetLines::StockIdColumn, QString::number(l.id));
                sheet.lines().setCell(row, c.ident, l.item);
                sheet.lines().setCell(row, c.storage_id, QString::number(l.storage));
                sheet.lines().setCell(row, c.location_id, QString::number(l.location));
                sheet.lines().setCell(row, c.inn, l.inn.toString());
                sheet.lines().setCell(row, c.out, l.out.toString());
                sheet.lines().setCell(row, c.count, count.toString());
                // The count less the books, e.g. a count of 7 against 10 in and 4 out gives 1.
                sheet.lines().setCell(row, c.differ, (count - (l.inn - l.out)).toString());
            }
            ++round;
            // Row 0 counts too, so N lines need N + 1 rows.
            sheet.lcReg().setRows(row + 1);
            sheet.setDirty(true);
            QElapsedTimer timer;
            timer.start();
            // Only Save is timed; filling the cells stays outside the timer.
            sheet.Save();
            const double seconds = timer.nsecsElapsed() / 1e9;
            // A save that reports an error stops the bench instead of giving a time.
            if (!sheet.lastError().isEmpty())
                throw host::Error(sheet.lastError());
            return seconds;
        });
    }

    host::Session us(host::db::openDatabase(bareCopy.target()));
    auto driver = bench::BareDriver::on(us.database());
    int round = 0;
    const double bare = bench::bestOf(Rounds, [&] {
        // The path follows the bare copy's backend.
        const double seconds = driver->backend() == host::db::Backend::Postgres ? bareSaveOnServer(*driver, lines, round)
                                                                              : bareSaveInFile(*driver, lines, round);
        ++round;
        return seconds;
    });
    // The sheet is held to 1.5 times the bare save.
    return {{QStringLiteral("save"), qint64(lines.size()), ours, bare, 1.5}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("save"), 32000, 32000, measureSave});

int runSaveBench(const app::Arguments& args)
{
    QString company = args.value(QStringLiteral("db"));
    // 0 to 1000 ms, with 0 as the default, meaning no proxy.
    const int latencyMs = int(args.number(QStringLiteral("latency-ms"), 0, 1000, 0));
    std::unique_ptr<bench::LatencyProxy> network;
    if (latencyMs > 0) {
        if (!host::db::isPostgresTarget(company))
            throw app::UsageError(QStringLiteral("--latency-ms gjelder bare et firma på en PostgreSQL-server"));
        // The proxy forwards to the company's server, and the company is reached through its
        // loopback port instead. The proxy lives until the figures are reported.
        network = std::make_unique<bench::LatencyProxy>(host::db::PostgresDatabase::serverOf(company), latencyMs);
        company = host::db::PostgresDatabase::throughLoopback(company, network->port());
    }
    std::vector<bench::Figure> figures = measureSave(company, int(args.number(QStringLiteral("lines"), 1, 32000)));
    if (latencyMs > 0)
        for (bench::Figure& f : figures)
            f.name += QStringLiteral(".latency%1ms").arg(latencyMs);
    bench::reportAll(figures);
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench save"),
    QStringLiteral("Måler lagringen av N linjer mot de samme skrivingene direkte i databasen"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall linjer, 1 til 32000"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("latency-ms"),
                        QStringLiteral("forsinkelse i hver retning mellom programmet og PostgreSQL-serveren"),
                        QStringLiteral("MS"), QStringLiteral("0"))},
    {QStringLiteral("db")},
    {},
    runSaveBench,
});

} // namespace
