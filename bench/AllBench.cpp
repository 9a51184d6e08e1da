/*
 * Registers two benchmark commands that run every registered long run against a working copy of a
 * company and print a Markdown table comparing each figure's own time with its bare-database
 * floor. "bench all" measures each run at its own line count. "bench scale" measures at a sorted
 * list of sizes capped by each run's maximum, gathers seconds against lines per figure name in
 * first-seen order, and writes a chart image and the table file into an output folder. Rows are
 * flushed as they are produced, and peak memory is sampled after each row.
 */
#include "bench/Bench.h"
#include "bench/LongRun.h"
#include "gui/ScaleChart.h"
#include "host/core/Error.h"
#include "host/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>

namespace {

QString seconds(double s) { return QString::number(s, 'f', 3); }

QString tableHeader()
{
    return QStringLiteral("| run | lines | storagecount (s) | bare (s) | ratio | target | peak RSS (MiB) |\n"
                          "|---|---:|---:|---:|---:|---:|---:|\n");
}

QString tableRow(const bench::Figure& f, double rss)
{
    // The ratio is shown only when a bare time exists; otherwise the cell holds a dash.
    const QString ratio = f.bare ? QString::number(f.ratio(), 'f', 2) : QStringLiteral("–");
    QString target = f.target ? QStringLiteral("≤ ") + QString::number(*f.target, 'f', 1) : QStringLiteral("–");
    // A target is flagged only when both a target and a bare time exist and ours/bare exceeds it,
    // e.g. ratio 1.73 against target 1.5 prints "≤ 1.5 **over**".
    if (f.target && f.bare && f.ratio() > *f.target)
        target += QStringLiteral(" **over**");
    // Each arg call replaces the lowest remaining placeholders, so the chain fills %1..%7 in
    // column order; peak memory is rounded to whole MiB.
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
        .arg(f.name)
        .arg(f.lines)
        .arg(seconds(f.ours), f.bare ? seconds(*f.bare) : QStringLiteral("–"), ratio, target)
        .arg(qRound(rss));
}

// A writable copy of the company that every run starts from (each run that
// writes copies it again).
QString copyCompany(const QString& company, const QTemporaryDir& dir)
{
    // A company on a server is copied by each run that writes.
    if (host::db::isPostgresTarget(company))
        return company;
    // For a file path, a missing company is reported as a usage error before any copy is tried.
    if (!QFile::exists(company))
        throw app::UsageError(QStringLiteral("Finner ikke firmaet %1").arg(company));
    // The copy lives inside the temporary directory and disappears with it, so the directory must
    // outlive every run that uses the copy.
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    bench::copyCompany(company, copy);
    return copy;
}

// Every long run at its full size (32,000 lines; 10,000 for the zero count)
// beside its bare floor, as one table.
int runAll(const app::Arguments& args)
{
    // Declared before the company copy so that it stays alive through all runs; it removes its
    // contents when destroyed.
    QTemporaryDir dir;
    const QString company = copyCompany(args.value(QStringLiteral("db")), dir);
    QTextStream out(stdout);
    const std::vector<bench::LongRun> runs = bench::longRuns();
    QString table = tableHeader();
    out << table << Qt::flush;
    for (const bench::LongRun& run : runs) {
        for (const bench::Figure& f : run.measure(company, run.lines)) {
            // Detail figures stay out of the table; only headline figures become rows.
            if (f.detail)
                continue;
            // Memory is sampled after each figure, so each row shows the peak reached so far in
            // the process.
            const QString row = tableRow(f, bench::peakRssMiB());
            out << row << Qt::flush;
            table += row;
        }
    }
    out << "\npeak RSS of the whole run: " << qRound(bench::peakRssMiB()) << " MiB\n";
    return 0;
}

// Every long run at growing sizes: the table, and a chart of seconds
// against lines.
int runScale(const app::Arguments& args)
{
    QList<int> sizes;
    // Empty parts are skipped, so "1000,,4000," yields two sizes.
    for (const QString& s : args.value(QStringLiteral("sizes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        // Each trimmed entry must be a whole number from 1 to 32000, or the command stops with a
        // usage error.
        if (!ok || n < 1 || n > 32000)
            throw app::UsageError(QStringLiteral("--sizes tar linjetall fra 1 til 32000 skilt med komma"));
        sizes << n;
    }
    // For example "--sizes ," leaves the list empty.
    if (sizes.isEmpty())
        throw app::UsageError(QStringLiteral("--sizes mangler"));
    // Sorting makes each figure's points grow in lines along the chart.
    std::sort(sizes.begin(), sizes.end());
    const QDir outDir(args.value(QStringLiteral("out")));
    // The output folder is created with any missing parents.
    if (!outDir.exists() && !QDir().mkpath(outDir.path()))
        throw app::UsageError(QStringLiteral("Kan ikke lage mappen %1").arg(outDir.path()));

    QTemporaryDir dir;
    const QString company = copyCompany(args.value(QStringLiteral("db")), dir);
    QTextStream out(stdout);
    const std::vector<bench::LongRun> runs = bench::longRuns();
    QString table = tableHeader();
    out << table << Qt::flush;
    std::map<QString, gui::ChartSeries> series;
    std::vector<QString> order;
    for (const bench::LongRun& run : runs) {
        QList<int> done;
        for (int n : sizes) {
            // Sizes above a run's maximum are capped; with a maximum of 10000, the sizes 16000 and
            // 32000 both become 10000, and the second is skipped through done.
            const int lines = std::min(n, run.maxLines);
            if (done.contains(lines))
                continue;
            done << lines;
            for (const bench::Figure& f : run.measure(company, lines)) {
                if (f.detail)
                    continue;
                const QString row = tableRow(f, bench::peakRssMiB());
                out << row << Qt::flush;
                table += row;
                // A std::map iterates alphabetically, so order records names as first seen to keep
                // the chart in measuring order.
                if (!series.contains(f.name))
                    order.push_back(f.name);
                // The series entry is created on first use; bare points are added only when the
                // figure has a bare time, so ours and bare can differ in length.
                gui::ChartSeries& s = series[f.name];
                s.name = f.name;
                s.ours.emplace_back(double(f.lines), f.ours);
                if (f.bare)
                    s.bare.emplace_back(double(f.lines), *f.bare);
            }
        }
    }
    out << "\npeak RSS of the whole run: " << qRound(bench::peakRssMiB()) << " MiB\n";

    std::vector<gui::ChartSeries> chart;
    for (const QString& name : order)
        chart.push_back(series[name]);
    const QString png = outDir.filePath(QStringLiteral("bench-scale.png"));
    const QString md = outDir.filePath(QStringLiteral("bench-scale.md"));
    // The chart is written first, then the table; failure to write either raises an error naming
    // the file.
    if (!gui::writeScaleChart(png, QStringLiteral("storagecount: seconds against sheet lines"), chart))
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(png));
    QFile file(md);
    // QFile::write returns a negative count on failure, which is treated like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(table.toUtf8()) < 0)
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(md));
    out << "table: " << md << "\nchart: " << png << Qt::endl;
    return 0;
}

const app::CommandRegistrar all({
    QStringLiteral("bench all"),
    QStringLiteral("Kjører alle lange kjøringer (32000 linjer, nulltellingen 10000) mot den bare databasen"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA"))},
    {QStringLiteral("db")},
    {},
    runAll,
});

// The sizes option defaults to 1000,4000,16000,32000 and the output folder to the current
// directory.
const app::CommandRegistrar scale({
    QStringLiteral("bench scale"),
    QStringLiteral("Kjører alle lange kjøringer i flere størrelser og tegner tiden mot antall linjer"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("sizes"), QStringLiteral("linjetallene, skilt med komma"), QStringLiteral("N,N"),
                        QStringLiteral("1000,4000,16000,32000")),
     QCommandLineOption(QStringLiteral("out"), QStringLiteral("mappen for tabellen og diagrammet"),
                        QStringLiteral("MAPPE"), QStringLiteral("."))},
    {QStringLiteral("db")},
    {},
    runScale,
    app::CommandKind::Drawing,
});

} // namespace
