#include "app/ConsoleSheet.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "component/common/SubMini.h"
#include "component/import/FileReader.h"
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

// One row of the count file: item number or EAN code, location name, count, storage id.
struct FileRow {
    QString item;
    QString location;
    QString count;
    QString storage;
};

// n distinct positions of stock items that have a location, every third
// named by its item's EAN code where it has one.
std::vector<FileRow> pickRows(host::Session& us, int n)
{
    const host::db::Rows rows = us.db().select(
        QStringLiteral("select top %1 vl.vareident, lok.navn, vl.lager,"
                       " (select min(e.EAN) from c..EAN_NR e where e.varenr = vl.vareident) as ean"
                       " from c..varelager vl join c..varelokasjon lok on lok.id = vl.lokasjonid"
                       " join c..varer v on v.varenr = vl.vareident"
                       " where isnull(v.lagertype,0) <> 3 and lok.lagerid = vl.lager order by vl.id")
            .arg(n));
    std::vector<FileRow> picked;
    for (const QVariantList& r : rows.rows) {
        const bool byEan = picked.size() % 3 == 0 && !r.at(3).toString().isEmpty();
        picked.push_back({byEan ? r.at(3).toString() : r.at(0).toString(), r.at(1).toString(),
                          QString::number(picked.size() % 50), r.at(2).toString()});
    }
    if (int(picked.size()) < n)
        throw host::Error(QStringLiteral("Firmaet har bare %1 lagerposisjoner med lokasjon").arg(picked.size()));
    return picked;
}

void writeCsv(const QString& path, const std::vector<FileRow>& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
    QByteArray text = "Varenr;Lokasjon;Antall;Lager\r\n";
    for (const FileRow& r : rows)
        text += (r.item + ';' + r.location + ';' + r.count + ';' + r.storage + "\r\n").toUtf8();
    file.write(text);
}

void writeXlsx(const QString& path, const std::vector<FileRow>& rows)
{
    lxw_workbook_options options{};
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
    for (qint32 row = 0; row < reader.GetRowCount(); ++row)
        for (int col = 0; col < 4; ++col)
            characters += reader.GetValue(row, col).size();
    return characters > 0 ? timer.nsecsElapsed() / 1e9 : 0;
}

// What the import asks the database per row, as bare prepared statements:
// the item (through its EAN code), the location by name in the storage, the
// storage's name, the position's figures and the double-count check; each
// line's cells kept as texts.
qint64 bareLookups(bench::BareDriver& db, const std::vector<FileRow>& rows, const QByteArray& windowStart)
{
    auto ean = db.prepare(QStringLiteral("select varenr from ean_nr where ean = ?1"));
    auto item = db.prepare(QStringLiteral("select varenr, varenavn1, enhet, omregningsfaktor, lagertype from varer where varenr = ?1"));
    auto location = db.prepare(QStringLiteral("select id, lagerid from varelokasjon where navn = ?1 and lagerid = ?2"));
    auto storage = db.prepare(QStringLiteral("select navn from lager where id = ?1"));
    auto position = db.prepare(QStringLiteral("select id, inn, ut, reservert from varelager where vareident = ?1 and lager = ?2"
                                              " and lokasjonid = ?3 order by id desc limit 1"));
    auto counted = db.prepare(QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2"
                                             " and transdato >= ?3 and pickid in (-997, -998)"));
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const FileRow& r : rows) {
        QByteArray itemNo = r.item.toUtf8();
        if (ean->run({itemNo}) > 0)
            itemNo = ean->first(0);
        if (item->run({itemNo}) == 0)
            continue;
        QStringList line{QString::fromUtf8(item->first(0)), QString::fromUtf8(item->first(1)),
                         QString::fromUtf8(item->first(2)), QString::fromUtf8(item->first(3))};
        if (location->run({r.location.toUtf8(), r.storage.toLongLong()}) == 0)
            continue;
        const qint64 locationId = location->first(0).toLongLong();
        const qint64 storageId = location->first(1).toLongLong();
        storage->run({storageId});
        line << QString::number(storageId) << QString::fromUtf8(storage->first(0)) << QString::number(locationId)
             << r.location;
        if (position->run({itemNo, storageId, locationId}) == 0)
            continue;
        const qint64 positionId = position->first(0).toLongLong();
        line << QString::number(positionId) << QString::fromUtf8(position->first(1))
             << QString::fromUtf8(position->first(2)) << QString::fromUtf8(position->first(3));
        counted->run({itemNo, positionId, windowStart});
        line << r.count << QString::fromUtf8(counted->first(0));
        lines.push_back(line);
    }
    return qint64(lines.size());
}

// A count file of N positions (a third by EAN code, locations by name)
// imported into the sheet of a copy of the company, beside the same look-ups
// as bare prepared statements, and the file read alone as .csv and .xlsx.
std::vector<bench::Figure> measureImport(const QString& company, int n)
{
    QTemporaryDir dir;
    const bench::EnvScope settings("STORAGECOUNT_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
    const bench::EnvScope temporary("TMPDIR", dir.path().toUtf8());
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    if (!QFile::copy(company, copy))
        throw host::Error(QStringLiteral("Kan ikke kopiere %1").arg(company));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    app::ConsoleSheet console(copy);
    console.ui().setQuiet(true);
    component::frmCount& sheet = console.sheet();
    auto driver = bench::BareDriver::on(console.us().database());
    const std::vector<FileRow> rows = pickRows(console.us(), n);
    const QString csv = dir.filePath(QStringLiteral("telling.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("telling.xlsx"));
    writeCsv(csv, rows);
    writeXlsx(xlsx, rows);

    // A double count, should there be one, is merged without asking.
    sheet.p_SetDoubleCountHandling(QStringLiteral("merge"));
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
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    // Processor time beside wall time: a loaded machine stretches the wall.
    timer.restart();
    std::clock_t cpu = std::clock();
    const component::ImportOutcome outcome = sheet.p_ImportCountFile(reader);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const double importCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (outcome.failed || outcome.rejected > 0 || sheet.lines().RowCount() != n)
        throw host::Error(QStringLiteral("Innlesingen tok %1 av %2 rader").arg(outcome.accepted()).arg(n));

    timer.restart();
    cpu = std::clock();
    const qint64 bare = bareLookups(*driver, rows, windowStart);
    const double bareSeconds = timer.nsecsElapsed() / 1e9;
    const double bareCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (bare != n)
        throw host::Error(QStringLiteral("Databasen fant %1 av %2 rader").arg(bare).arg(n));

    return {{QStringLiteral("import"), n, importSeconds, bareSeconds, 3.0},
            {QStringLiteral("import.with-read"), n, readSeconds + importSeconds, {}, {}, true},
            {QStringLiteral("import.cpu"), n, importCpu, bareCpu, {}, true},
            {QStringLiteral("import.readfile-csv"), n, readAlone(csv), {}, {}, true},
            {QStringLiteral("import.readfile-xlsx"), n, readAlone(xlsx), {}, {}, true}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("import"), 32000, 32000, measureImport});

int runImportBench(const app::Arguments& args)
{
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
