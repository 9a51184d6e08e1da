#include "bench/Bench.h"
#include "bench/PostgresStatementBench.h"
#include "host/core/Clock.h"
#include "host/core/Error.h"
#include "host/db/HostDb.h"
#include "host/db/SqliteDatabase.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace {

using host::db::SqliteDatabase;

struct Sample {
    qint64 position;
    QString item;
    qint64 location;
    QString storageName;
    QString ean;
};

// One statement shape as the component sends it (a new text per line, the
// literals changed) and the same read as a bare prepared statement.
struct Shape {
    QString name;
    std::function<QString(const Sample&)> host;
    QString native;
    std::function<void(SqliteDatabase::Native&, const Sample&)> bind;
};

std::vector<Sample> samples(SqliteDatabase& db, int n)
{
    const host::db::Rows positions = db.query(
        QStringLiteral("select vl.id, vl.vareident, ifnull(vl.lokasjonid, 0), ifnull(l.navn, ''), "
                       "ifnull((select min(e.EAN) from EAN_NR e where e.varenr = vl.vareident), '') "
                       "from varelager vl left join lager l on l.id = vl.lager order by vl.id"));
    if (positions.rows.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    std::vector<Sample> out;
    const size_t step = std::max<size_t>(1, positions.rows.size() / size_t(n));
    for (size_t i = 0; out.size() < size_t(n); i = (i + step) % positions.rows.size()) {
        const QVariantList& r = positions.rows[i];
        out.push_back({r[0].toLongLong(), r[1].toString(), r[2].toLongLong(), r[3].toString(), r[4].toString()});
    }
    return out;
}

// The best of three runs: other programs on the machine only ever add time.
// Reads a column in its own kind, as a caller of the bare engine would.
void readValue(SqliteDatabase::Native& st, int column)
{
    volatile double sink = 0;
    switch (st.kind(column)) {
    case SqliteDatabase::Native::Kind::Integer: sink = double(st.int64(column)); break;
    case SqliteDatabase::Native::Kind::Real: sink = st.real(column); break;
    case SqliteDatabase::Native::Kind::Text:
    case SqliteDatabase::Native::Kind::Blob: sink = double(st.text(column).size()); break;
    case SqliteDatabase::Native::Kind::Null: break;
    }
    (void)sink;
}

double seconds(const std::function<void()>& run)
{
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double s = double(timer.nsecsElapsed()) / 1e9;
        best = i == 0 ? s : std::min(best, s);
    }
    return best;
}

// The statement shapes an import or a save repeats once per line, through
// HostDb (tokenize, find the rewrite by shape, bind, step, convert) and as
// hand-prepared SQLite statements; reports both and their ratio.
int runStatementBench(const app::Arguments& args)
{
    const QString company = args.value(QStringLiteral("db"));
    const int n = int(args.number(QStringLiteral("n"), 1, 10'000'000));
    if (host::db::isPostgresTarget(company))
        return bench::runPostgresStatementBench(company, n);
    auto database = host::db::openDatabase(company);
    auto* sqlite = dynamic_cast<SqliteDatabase*>(database.get());
    if (!sqlite)
        throw host::Error(QStringLiteral("bench statements måler en SQLite-firmadatabase"));
    host::Clock clock;
    host::db::HostDb hostDb(*database, clock);
    const std::vector<Sample> lines = samples(*sqlite, n);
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
         QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2 and "
                        "datetime(julianday(transdato) + 1) >= ?3 and (pickid = -997 or pickid = -998)"),
         [&](SqliteDatabase::Native& st, const Sample& s) {
             st.bind(1, s.item.toUtf8());
             st.bind(2, s.position);
             st.bind(3, isoMoment);
         }},
        {QStringLiteral("in_out"),
         [](const Sample& s) { return QStringLiteral("select inn,ut from c..varelager where id =%1").arg(s.position); },
         QStringLiteral("select inn, ut from varelager where id = ?1"),
         [](SqliteDatabase::Native& st, const Sample& s) { st.bind(1, s.position); }},
        {QStringLiteral("storage_by_name"),
         [](const Sample& s) {
             return QStringLiteral("select id as it from c..lager where navn = '%1'").arg(s.storageName);
         },
         QStringLiteral("select id from lager where navn = ?1"),
         [](SqliteDatabase::Native& st, const Sample& s) { st.bind(1, s.storageName.toUtf8()); }},
        {QStringLiteral("item_by_ean"),
         [](const Sample& s) { return QStringLiteral("select varenr as it from c..EAN_NR where EAN='%1'").arg(s.ean); },
         QStringLiteral("select varenr from EAN_NR where EAN = ?1"),
         [](SqliteDatabase::Native& st, const Sample& s) { st.bind(1, s.ean.toUtf8()); }},
        {QStringLiteral("positions_of_item"),
         [](const Sample& s) {
             return QStringLiteral("SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as "
                                   "Lokasjonsnavn, isnull(inn,0)-isnull(ut,0) as Antall FROM (c..Varelager VL left "
                                   "join c..Lager L on VL.Lager=L.ID) LEFT JOIN c..Varelokasjon LOK on "
                                   "VL.LokasjonID=LOK.ID WHERE Vareident='%1' ORDER BY L.ID, LOK.Navn")
                 .arg(s.item);
         },
         QStringLiteral("select L.id, L.navn, LOK.id, LOK.navn, ifnull(inn,0)-ifnull(ut,0) from varelager VL left "
                        "join lager L on VL.lager = L.id left join varelokasjon LOK on VL.lokasjonid = LOK.id where "
                        "vareident = ?1 order by L.id, LOK.navn collate hostci"),
         [](SqliteDatabase::Native& st, const Sample& s) { st.bind(1, s.item.toUtf8()); }},
    };

    QTextStream out(stdout);
    for (const Shape& shape : shapes) {
        std::vector<QString> texts;
        texts.reserve(lines.size());
        for (const Sample& s : lines)
            texts.push_back(shape.host(s));
        qint64 hostRows = 0;
        hostDb.select(texts.front()); // the first of a shape is rewritten and prepared
        const double viaHost = seconds([&] {
            hostRows = 0;
            for (const QString& text : texts)
                hostRows += qint64(hostDb.select(text).rows.size());
        });
        SqliteDatabase::Native native(*sqlite, shape.native);
        qint64 nativeRows = 0;
        const double bare = seconds([&] {
            nativeRows = 0;
            for (const Sample& s : lines) {
                native.reset();
                shape.bind(native, s);
                while (native.step()) {
                    for (int c = 0; c < native.columnCount(); ++c)
                        readValue(native, c);
                    ++nativeRows;
                }
            }
        });
        if (hostRows != nativeRows)
            throw host::Error(QStringLiteral("%1: %2 rader gjennom HostDb, %3 direkte").arg(shape.name).arg(hostRows).arg(nativeRows));
        bench::report(QStringLiteral("statements.%1").arg(shape.name), qint64(lines.size()), viaHost);
        bench::report(QStringLiteral("statements.%1.bare").arg(shape.name), qint64(lines.size()), bare);
        out << "statements." << shape.name << ".ratio " << QString::number(viaHost / bare, 'f', 2) << Qt::endl;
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
