/*
 * Measures reading a generated count file through QelFileReader, as .csv and as .xlsx, against a
 * hand split of the same CSV bytes as a floor. The files are written into a temporary folder and
 * each is read the best of three times. The results become Figures for the long-run table or for
 * `bench readfile`, and that command can also time one given file once.
 */
#include "app/Commands.h"
#include "bench/Bench.h"
#include "host/core/Error.h"
#include "host/filereader/QelFileReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <xlsxwriter.h>

namespace {

// The four columns written and read: item, location, count, storage.
constexpr int Columns = 4;

// One count-file row: item, location, count, storage.
QByteArray rowText(qint64 n)
{
    // E.g. n = 100 gives "ART-100;Reol 3;100,5;Hovedlager" with a comma decimal, the same value as
    // the 100.5 written to the .xlsx.
    return "ART-" + QByteArray::number(n) + ";Reol " + QByteArray::number(n % 97) + ";" + QByteArray::number(n % 500)
           + ",5;Hovedlager\r\n";
}

bool writeCsv(const QString& path, qint64 rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("Varenr;Lokasjon;Antall;Lager\r\n");
    QByteArray chunk;
    for (qint64 n = 1; n <= rows; ++n) {
        chunk += rowText(n);
        // Rows gather in memory and are written out each time the chunk passes 1 MiB, so memory
        // stays bounded even for ten million rows.
        if (chunk.size() > 1 << 20) {
            file.write(chunk);
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size();
}

bool writeXlsx(const QString& path, qint64 rows)
{
    lxw_workbook_options options{};
    // libxlsxwriter's constant-memory mode writes each row out as it goes, which requires rows to
    // be written in order, as the loop does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* titles[Columns] = {"Varenr", "Lokasjon", "Antall", "Lager"};
    for (int c = 0; c < Columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    for (qint64 n = 1; n <= rows; ++n) {
        // Row 0 holds the titles, so data row n lands at sheet row n.
        const auto row = lxw_row_t(n);
        worksheet_write_string(sheet, row, 0, ("ART-" + QByteArray::number(n)).constData(), nullptr);
        worksheet_write_string(sheet, row, 1, ("Reol " + QByteArray::number(n % 97)).constData(), nullptr);
        worksheet_write_number(sheet, row, 2, double(n % 500) + 0.5, nullptr);
        worksheet_write_string(sheet, row, 3, "Hovedlager", nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// Opens the file and reads every cell as the import does; the seconds.
// host::Error in the reader's words when it cannot be read.
double readSeconds(const QString& path, qint32& rows)
{
    QElapsedTimer timer;
    timer.start();
    host::filereader::QelFileReader reader;
    if (!reader.OpenFile(path))
        throw host::Error(reader.GetPreviousErrorMsg());
    qint64 characters = 0;
    // The reader's count includes the header row.
    rows = reader.GetRowCount();
    for (qint32 row = 0; row < rows; ++row) {
        for (int col = 0; col < Columns; ++col)
            characters += reader.GetValue(row, col).size();
    }
    // The time is taken before the check, so only opening and reading are counted.
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Summing cell lengths makes every value be fetched; zero characters means the first four
    // columns were all empty.
    if (characters == 0)
        throw host::Error(QStringLiteral("Filen %1 har ingen verdier i de første %2 kolonnene").arg(path).arg(Columns));
    return seconds;
}

// The floor under reading a CSV file: its bytes split into cells by hand,
// every cell copied out, without detecting delimiter or encoding.
double bareCsvSeconds(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw host::Error(QStringLiteral("Kan ikke lese %1").arg(path));
    const QByteArray bytes = file.readAll();
    std::vector<QByteArray> cells;
    qsizetype start = 0;
    // Each ';' or '\n' closes a cell, and a '\r' just before '\n' is dropped, so "A;B\r\n" gives
    // "A" and "B". Text after the last newline forms no cell.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ';' || c == '\n') {
            qsizetype end = i;
            if (c == '\n' && end > start && bytes[end - 1] == '\r')
                --end;
            cells.push_back(bytes.mid(start, end - start));
            start = i + 1;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (cells.empty())
        throw host::Error(QStringLiteral("Ingen celler i %1").arg(path));
    return seconds;
}

// Reading a count file of N rows as .csv (beside the bytes split bare) and
// as .xlsx, the best of a few runs each.
std::vector<bench::Figure> measureReadFile(int rows, bool csv, bool xlsx)
{
    constexpr int Rounds = 3;
    QTemporaryDir dir;
    std::vector<bench::Figure> figures;
    const auto timed = [&](const QString& name, const QString& path, std::optional<double> bare) {
        qint32 read = 0;
        const double seconds = bench::bestOf(Rounds, [&] { return readSeconds(path, read); });
        // The reader's count less the header row; the target is left empty.
        figures.push_back({name, read - 1, seconds, bare, {}}); // the rows under the header
    };
    if (csv) {
        const QString path = dir.filePath(QStringLiteral("telling.csv"));
        if (!writeCsv(path, rows))
            throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
        // Only CSV has a bare floor; .xlsx gets none, so its ratio reads 0.
        timed(QStringLiteral("readfile.csv"), path, bench::bestOf(Rounds, [&] { return bareCsvSeconds(path); }));
    }
    if (xlsx) {
        const QString path = dir.filePath(QStringLiteral("telling.xlsx"));
        if (!writeXlsx(path, rows))
            throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
        timed(QStringLiteral("readfile.xlsx"), path, std::nullopt);
    }
    return figures;
}

// The long run ignores the company, since no database is used.
const bench::LongRunRegistrar longRun({QStringLiteral("readfile"), 32000, 32000, [](const QString&, int rows) {
                                           return measureReadFile(rows, true, true);
                                       }});

int runReadFileBench(const app::Arguments& args)
{
    const QString given = args.value(QStringLiteral("file"));
    if (!given.isEmpty()) {
        qint32 rows = 0;
        double seconds = 0;
        try {
            // A given file is read once, not the best of three, and its row count includes the
            // header.
            seconds = readSeconds(given, rows);
        } catch (const host::Error& e) {
            // Read errors on a user's own file are reported as input errors.
            throw app::InputError(e.description());
        }
        bench::report(QStringLiteral("readfile-file"), rows, seconds);
        return 0;
    }
    const qint64 rows = args.number(QStringLiteral("rows"), 1, 10000000);
    const QString format = args.value(QStringLiteral("format"));
    if (format != QLatin1String("all") && format != QLatin1String("csv") && format != QLatin1String("xlsx"))
        throw app::UsageError(QStringLiteral("--format må være all, csv eller xlsx"));
    // "all" reads both formats, "csv" only CSV and "xlsx" only XLSX.
    bench::reportAll(measureReadFile(int(rows), format != QLatin1String("xlsx"), format != QLatin1String("csv")));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench readfile"),
    QStringLiteral("Måler lesing av en tellefil (.csv og .xlsx) uten database"),
    {QCommandLineOption(QStringLiteral("rows"), QStringLiteral("antall rader"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("format"), QStringLiteral("all, csv eller xlsx"), QStringLiteral("FORMAT"),
                        QStringLiteral("all")),
     QCommandLineOption(QStringLiteral("file"), QStringLiteral("en egen fil å lese i stedet"), QStringLiteral("FIL"))},
    {},
    {},
    runReadFileBench,
});

} // namespace
