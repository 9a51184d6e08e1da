/*
 * Times importing a count file into the sheet on a copy of the company against the same per-row
 * look-ups run as bare prepared statements, and times reading the file alone as CSV and XLSX.
 * measureImport writes both files from one set of picked rows, runs the bare look-ups once so both
 * sides find the pages in memory, then times reading, import and a second bare pass, by wall and
 * processor clock. It serves both the bench import command and the long-run registry.
 */
#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/ImportLookups.h"
#include "bench/SheetOnCopy.h"
#include "component/common/SubMini.h"
#include "component/import/FileReader.h"
#include "component/import/ImportLog.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/filereader/QelFileReader.h"
#include "host/session/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <vector>
#include <xlsxwriter.h>

namespace {

using bench::FileRow;
using bench::bareLookups;
using bench::pickRows;

void writeCsv(const QString& path, const std::vector<FileRow>& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
    // Columns are item, location, count, storage, separated by semicolons with CRLF line ends,
    // values unquoted.
    QByteArray text = "Varenr;Lokasjon;Antall;Lager\r\n";
    for (const FileRow& r : rows)
        text += (r.item + ';' + r.location + ';' + r.count + ';' + r.storage + "\r\n").toUtf8();
    file.write(text);
}

void writeXlsx(const QString& path, const std::vector<FileRow>& rows)
{
    lxw_workbook_options options{};
    // In libxlsxwriter's constant-memory mode each row is flushed as written, so rows must come in
    // increasing order, as the loop writes them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!workbook)
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* titles[] = {"Varenr", "Lokasjon", "Antall", "Lager"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    lxw_row_t row = 1;
    for (const FileRow& r : rows) {
        worksheet_write_string(sheet, row, 0, r.item.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 1, r.location.toUtf8().constData(), nullptr);
        // Count and storage go in as numeric cells, the other two as text.
        worksheet_write_number(sheet, row, 2, r.count.toDouble(), nullptr);
        worksheet_write_number(sheet, row, 3, r.storage.toDouble(), nullptr);
        ++row;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
}

// The file's rows and every cell read, as the import reads them.
double readAlone(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    host::filereader::QelFileReader reader;
    if (!reader.OpenFile(path))
        throw host::Error(reader.GetPreviousErrorMsg());
    qint64 characters = 0;
    // Every cell of the four columns is fetched; summing their lengths gives the reads a use, and
    // a file yielding no characters reports 0 seconds.
    for (qint32 row = 0; row < reader.GetRowCount(); ++row)
        for (int col = 0; col < 4; ++col)
            characters += reader.GetValue(row, col).size();
    return characters > 0 ? timer.nsecsElapsed() / 1e9 : 0;
}

// A count file of N positions (a third by EAN code, locations by name)
// imported into the sheet of a copy of the company, beside the same look-ups
// as bare prepared statements, and the file read alone as .csv and .xlsx.
std::vector<bench::Figure> measureImport(const QString& company, int n)
{
    bench::SheetOnCopy run(company);
    app::ConsoleSheet& console = run.console();
    component::frmCount& sheet = console.sheet();
    auto driver = bench::BareDriver::on(console.us().database());
    const std::vector<FileRow> rows = pickRows(console.us(), n);
    const QString csv = run.filePath(QStringLiteral("telling.csv"));
    const QString xlsx = run.filePath(QStringLiteral("telling.xlsx"));
    writeCsv(csv, rows);
    writeXlsx(xlsx, rows);

    // A double count, should there be one, is merged without asking.
    sheet.p_SetDoubleCountHandling(QStringLiteral("merge"));
    // The counted-check window starts the sheet's day count before now, in ISO form, the same text
    // bareLookups binds.
    const QByteArray windowStart =
        console.us().clock().now().addDays(-component::ToLong(sheet.txtdager.Text())).toString(Qt::ISODate).toUtf8();
    bareLookups(*driver, rows, windowStart); // the pages in memory for both

    QElapsedTimer timer;
    timer.start();
    component::FileReader reader;
    reader.setUs(&console.us());
    if (!reader.ReadFile(csv))
        throw host::Error(reader.GetError());
    reader.SetReadValues(2, 3, 1, 4, 2, -1, -1);
    // The read figure covers ReadFile and setting its columns.
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    // Processor time beside wall time: a loaded machine stretches the wall.
    timer.restart();
    std::clock_t cpu = std::clock();
    const component::ImportOutcome outcome = sheet.p_ImportCountFile(reader);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const double importCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // A rejection, a failure or a line count other than n throws, so times are reported only for a
    // whole import.
    if (outcome.failed || outcome.rejected > 0 || sheet.lines().RowCount() != n)
        throw host::Error(QStringLiteral("Innlesingen tok %1 av %2 rader").arg(outcome.accepted()).arg(n));

    timer.restart();
    cpu = std::clock();
    // This second bare pass is the timed one, each row asking what the import asks.
    const qint64 bare = bareLookups(*driver, rows, windowStart);
    const double bareSeconds = timer.nsecsElapsed() / 1e9;
    const double bareCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // A row failing any look-up is skipped by bareLookups, so anything short of n throws.
    if (bare != n)
        throw host::Error(QStringLiteral("Databasen fant %1 av %2 rader").arg(bare).arg(n));

    // Only the import figure pairs its time with the bare one and carries 3.0; the other four
    // leave those fields empty and set the trailing flag. readAlone runs here, after the import is
    // timed.
    return {{QStringLiteral("import"), n, importSeconds, bareSeconds, 3.0},
            {QStringLiteral("import.with-read"), n, readSeconds + importSeconds, {}, {}, true},
            {QStringLiteral("import.cpu"), n, importCpu, bareCpu, {}, true},
            {QStringLiteral("import.readfile-csv"), n, readAlone(csv), {}, {}, true},
            {QStringLiteral("import.readfile-xlsx"), n, readAlone(xlsx), {}, {}, true}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("import"), 32000, 32000, measureImport});

int runImportBench(const app::Arguments& args)
{
    // The command runs the same measurement as the long run, with the company and line count taken
    // from its arguments.
    bench::reportAll(measureImport(args.value(QStringLiteral("db")),
                                   int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench import"),
    QStringLiteral("Måler innlesing av en tellefil i arket mot de samme oppslagene som bare setninger"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall rader i filen"), QStringLiteral("N"),
                        QStringLiteral("32000"))},
    {QStringLiteral("db")},
    {},
    runImportBench,
});

} // namespace
