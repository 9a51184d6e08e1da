/*
 * Times the stock library object on a copy of a company. It measures position look-ups, book stock
 * thirty days back, and adjustments, and adds a bare SQLite version of the look-up when the copy
 * is SQLite. Positions are sampled once, and every phase runs over that same list in order. The
 * adjustments come last because they change the copy.
 */
#include "bench/Bench.h"
#include "host/StandardObjects.h"
#include "host/core/Error.h"
#include "host/db/SqliteDatabase.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Storage and location are 0 where the row has none, as the isnull in the sampling query makes
// them.
struct Position {
    qint32 id;
    QString item;
    qint32 storage, location;
};

// The position look-up, book stock at a moment and adjustment of the stock
// library on a copy of a company (the adjustments commit, as a save does),
// beside the same look-up as bare prepared SQLite statements.
int runStockBench(const app::Arguments& args)
{
    const QString company = args.value(QStringLiteral("db"));
    const int n = int(args.number(QStringLiteral("n"), 1, 10'000'000));
    QTemporaryDir dir;
    // The copy lives in a temporary folder that QTemporaryDir removes when the run ends.
    const QString copy = dir.filePath(QStringLiteral("firma.sqlite"));
    bench::copyCompany(company, copy);

    host::Session us(host::db::openDatabase(copy));
    host::registerStandardObjects(us);
    // Created by its registered name, which needs registerStandardObjects to have run first.
    auto stock = us.create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));

    // Positions spread over the company: every k-th one.
    const host::db::Rows all = us.db().select(
        QStringLiteral("select id, vareident, isnull(lager,0), isnull(lokasjonid,0) from c..varelager order by id"));
    // Takes every step-th position until n are picked or the rows run out; unlike a wrapping pick,
    // it never repeats. With 100 rows and n = 200 the step is 1, and all 100 positions are used.
    const size_t step = std::max<size_t>(1, all.rows.size() / size_t(n));
    std::vector<Position> positions;
    for (size_t i = 0; i < all.rows.size() && qsizetype(positions.size()) < n; i += step) {
        const QVariantList& r = all.rows[i];
        positions.push_back({qint32(r[0].toLongLong()), r[1].toString(), qint32(r[2].toLongLong()), qint32(r[3].toLongLong())});
    }
    if (positions.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    // The actual number picked, which can be below n, is the count in every report.
    const qint64 count = qint64(positions.size());

    QElapsedTimer timer;
    timer.start();
    for (const Position& p : positions) {
        host::Amount in, out, reserved;
        // The in, out and reserved figures are read into locals and discarded; only the call time
        // counts.
        stock->GetItemCount(p.item, host::Amount::fromUnits(p.storage), host::Amount::fromUnits(p.location), in, out, reserved);
        stock->GetHighestStorageID(host::Amount::fromUnits(p.storage), host::Amount::fromUnits(p.location), p.item);
    }
    bench::report(QStringLiteral("stock.lookup"), count, timer.nsecsElapsed() / 1e9);

    // The bare comparison exists only for a SQLite copy. Other backends report no
    // stock.lookup.bare figure.
    if (auto* sqlite = dynamic_cast<host::db::SqliteDatabase*>(&us.database())) {
        // ifnull(..., 0) matches the 0 the samples use for a missing storage or location. The
        // figures come from the position with the highest id.
        host::db::SqliteDatabase::Native figures(*sqlite,
            QStringLiteral("select inn, ut, reservert from varelager where vareident = ?1 and ifnull(lager,0) = ?2"
                           " and ifnull(lokasjonid,0) = ?3 order by id desc limit 1"));
        host::db::SqliteDatabase::Native highest(*sqlite,
            QStringLiteral("select max(id) from varelager where vareident = ?1 and ifnull(lager,0) = ?2 and ifnull(lokasjonid,0) = ?3"));
        timer.restart();
        for (const Position& p : positions) {
            // Both statements run for each position, matching the two library calls per position
            // above.
            for (auto* statement : {&figures, &highest}) {
                // Each statement is reset before it is rebound to the next position's values.
                statement->reset();
                statement->bind(1, p.item.toUtf8());
                statement->bind(2, qint64(p.storage));
                statement->bind(3, qint64(p.location));
                // Steps through every result row without reading it.
                while (statement->step()) {
                }
            }
        }
        bench::report(QStringLiteral("stock.lookup.bare"), count, timer.nsecsElapsed() / 1e9);
    }

    // Thirty days before the session clock's current time, as dd.MM.yyyy HH:mm:ss text.
    const QString moment = us.clock().now().addDays(-30).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    timer.restart();
    for (const Position& p : positions)
        stock->GetCalculatedStorage(host::Amount::fromUnits(p.id), moment);
    bench::report(QStringLiteral("stock.book_at_moment"), count, timer.nsecsElapsed() / 1e9);

    // Fields of an adjustment record are separated by the character with code 6.
    const QChar sep(6);
    timer.restart();
    for (const Position& p : positions) {
        const QString record = QStringList{QString::number(p.id), QStringLiteral("1"), QStringLiteral("7")}.join(sep);
        // The first failed adjustment stops the benchmark with the object's error text.
        if (!stock->AdjustStorage(record))
            throw host::Error(stock->m_error());
    }
    bench::report(QStringLiteral("stock.adjust"), count, timer.nsecsElapsed() / 1e9);
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench stock"),
    QStringLiteral("Måler lagerbibliotekets oppslag, beholdning og justering"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("n"), QStringLiteral("antall lagerposisjoner"), QStringLiteral("N"),
                        QStringLiteral("20000"))},
    {QStringLiteral("db")},
    {},
    runStockBench,
});

} // namespace
