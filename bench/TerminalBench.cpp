/*
 * Measures reading a hand terminal's drop folder into the count sheet against the same look-ups as
 * bare prepared statements. measureTerminal sets up a silent sheet on a company copy and writes n
 * picked rows into the folder. It then times the folder fetch alone, the import into the sheet in
 * wall and CPU time, and the bare look-ups, checking the counts after each step. The same function
 * serves the long run and the bench terminal command.
 */
#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/ImportLookups.h"
#include "bench/SheetOnCopy.h"
#include "component/import/ImportLog.h"
#include "component/import/TerminalAnswers.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/qHandTerminal.h"
#include "host/terminal/TerminalSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <vector>

namespace {

using bench::FileRow;

// N counts of distinct positions from the hand terminal's drop folder (a
// third by EAN code) through the repeated-count check, the row checks and
// into the sheet's lines of a copy of the company, beside the same look-ups
// as bare prepared statements, and the folder read alone.
std::vector<bench::Figure> measureTerminal(const QString& company, int n)
{
    // The run owns the copy and its temporary folder, so everything below must finish before it
    // goes out of scope.
    bench::SheetOnCopy run(company);
    app::ConsoleSheet& console = run.console();
    component::frmCount& sheet = console.sheet();
    auto driver = bench::BareDriver::on(console.us().database());
    const std::vector<FileRow> rows = bench::pickRows(console.us(), n);
    host::terminal::TerminalSettings settings;
    // The drop folder sits inside the run's temporary folder and is saved to the settings before
    // any file is written or fetched.
    settings.folder = run.filePath(QStringLiteral("terminal"));
    host::settings::SettingsStore store;
    settings.save(store);
    bench::writeDropFolder(settings.folder, rows, 4);

    // A double count, should there be one, is merged without asking; the
    // session starts today.
    sheet.p_SetDoubleCountHandling(QStringLiteral("merge"));
    // Today at midnight on the session clock, in ISO form, bound as the start of the look-up
    // window.
    const QByteArray windowStart = QDateTime(console.us().clock().today(), QTime(0, 0)).toString(Qt::ISODate).toUtf8();
    bench::bareLookups(*driver, rows, windowStart); // the pages in memory for both

    QElapsedTimer timer;
    timer.start();
    host::terminal::qHandTerminal terminal;
    // received is the fetched table's row count less one, and must equal n below.
    const int received = host::text::TextTable(terminal.FetchData()).RowCount() - 1;
    const double fetchSeconds = timer.nsecsElapsed() / 1e9;

    component::TerminalAnswers answers;
    // Duplicates are answered Yes and the storage question with 0, so the import runs without any
    // dialog.
    answers.duplicates = [](component::SheetContext&) { return component::MsgAnswer::Yes; };
    answers.storage = [](component::SheetContext&) { return qint32(0); };
    timer.restart();
    // std::clock measures processor time of the whole process, beside the wall time from the
    // timer.
    std::clock_t cpu = std::clock();
    const component::ImportOutcome outcome = sheet.p_HandTerminal(answers);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const double importCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // Fetch count, outcome, rejects and sheet lines are all checked against n before anything is
    // reported.
    if (received != n || outcome.failed || outcome.rejected > 0 || sheet.lines().RowCount() != n)
        throw host::Error(QStringLiteral("Innlesingen tok %1 av %2 rader").arg(outcome.accepted()).arg(n));

    timer.restart();
    cpu = std::clock();
    // The second bare pass is the timed one, since the first only warmed the pages.
    const qint64 bare = bench::bareLookups(*driver, rows, windowStart);
    const double bareSeconds = timer.nsecsElapsed() / 1e9;
    const double bareCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (bare != n)
        throw host::Error(QStringLiteral("Databasen fant %1 av %2 rader").arg(bare).arg(n));

    return {{QStringLiteral("terminal"), n, importSeconds, bareSeconds, 3.0},
            {QStringLiteral("terminal.cpu"), n, importCpu, bareCpu, {}, true},
            {QStringLiteral("terminal.fetch"), received, fetchSeconds, {}, {}, true}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("terminal"), 32000, 32000, measureTerminal});

int runTerminalBench(const app::Arguments& args)
{
    // lines is bounded by SheetLines::MaxLines.
    bench::reportAll(measureTerminal(args.value(QStringLiteral("db")),
                                     int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench terminal"),
    QStringLiteral("Måler innlesing fra håndterminalens mappe i arket mot de samme oppslagene som bare setninger"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall tellinger"), QStringLiteral("N"),
                        QStringLiteral("32000"))},
    {QStringLiteral("db")},
    {},
    runTerminalBench,
});

} // namespace
