#include "app/Commands.h"
#include "bench/Bench.h"
#include "host/filereader/QelFileReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

constexpr int Columns = 4;

// One count-file row: item, location, count, storage.
QByteArray rowText(qint64 n)
{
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
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* titles[Columns] = {"Varenr", "Lokasjon", "Antall", "Lager"};
    for (int c = 0; c < Columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    for (qint64 n = 1; n <= rows; ++n) {
        const auto row = lxw_row_t(n);
        worksheet_write_string(sheet, row, 0, ("ART-" + QByteArray::number(n)).constData(), nullptr);
        worksheet_write_string(sheet, row, 1, ("Reol " + QByteArray::number(n % 97)).constData(), nullptr);
        worksheet_write_number(sheet, row, 2, double(n % 500) + 0.5, nullptr);
        worksheet_write_string(sheet, row, 3, "Hovedlager", nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// Opens the file and reads every cell as the import does; false when it cannot be read.
bool timeRead(const QString& name, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    host::filereader::QelFileReader reader;
    if (!reader.OpenFile(path)) {
        QTextStream(stderr) << reader.GetPreviousErrorMsg() << Qt::endl;
        return false;
    }
    qint64 characters = 0;
    const qint32 rows = reader.GetRowCount();
    for (qint32 row = 0; row < rows; ++row) {
        for (int col = 0; col < Columns; ++col)
            characters += reader.GetValue(row, col).size();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (characters == 0)
        return false;
    bench::report(name, rows, seconds);
    return true;
}

int runReadFileBench(const app::Arguments& args)
{
    const QString given = args.value(QStringLiteral("file"));
    if (!given.isEmpty())
        return timeRead(QStringLiteral("readfile-file"), given) ? 0 : 1;
    const qint64 rows = args.number(QStringLiteral("rows"), 1, 10000000);
    const QString format = args.value(QStringLiteral("format"));
    if (format != QLatin1String("all") && format != QLatin1String("csv") && format != QLatin1String("xlsx"))
        throw app::UsageError(QStringLiteral("--format må være all, csv eller xlsx"));
    QTemporaryDir dir;
    if (format != QLatin1String("xlsx")) {
        const QString csv = dir.filePath(QStringLiteral("telling.csv"));
        if (!writeCsv(csv, rows) || !timeRead(QStringLiteral("readfile-csv"), csv))
            return 1;
    }
    if (format != QLatin1String("csv")) {
        const QString xlsx = dir.filePath(QStringLiteral("telling.xlsx"));
        if (!writeXlsx(xlsx, rows) || !timeRead(QStringLiteral("readfile-xlsx"), xlsx))
            return 1;
    }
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
