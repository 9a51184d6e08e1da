/*
 * Benchmarks the sheet's .xlsx export against libxlsxwriter writing the same cells directly. A
 * company, either a demo built to size or a copy, is opened in a console sheet. The sheet is
 * filled with N stock positions, each counted one above its books. The export and a bare writer
 * then run in alternating rounds, and the fastest of each is kept. The result is registered both
 * as the export long run and as the "bench export" command, which prints it through reportAll.
 */
#include "app/ConsoleSheet.h"
#include "bench/Bench.h"
#include "component/output/cExcel.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/db/DemoCompany.h"
#include "host/db/Schema.h"
#include "host/session/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

using host::Amount;

// N lines over the company's positions, counted one above the books.
void fillSheet(app::ConsoleSheet& console, int n)
{
    // Takes the first n positions by id with their item, storage and location names, folding
    // missing storage, location and quantities to 0.
    const host::db::Rows rows = console.us().db().select(
        QStringLiteral("select top %1 vl.id, vl.vareident, v.varenavn1, isnull(vl.lager,0) as lager, l.navn as lagernavn,"
                       " isnull(vl.lokasjonid,0) as lok, lo.navn as loknavn, isnull(vl.inn,0) as inn,"
                       " isnull(vl.ut,0) as ut, isnull(vl.reservert,0) as res from c..varelager as vl"
                       " join c..varer as v on v.varenr = vl.vareident left join c..lager as l on l.id = vl.lager"
                       " left join c..varelokasjon as lo on lo.id = vl.lokasjonid order by vl.id")
            .arg(n));
    // A company with fewer positions than n is an error rather than a shorter sheet.
    if (qsizetype(rows.rows.size()) < n)
        throw host::Error(QStringLiteral("Firmaet har bare %1 lagerposisjoner").arg(rows.rows.size()));
    component::SheetLines& lines = console.sheet().lines();
    const auto& c = lines.col();
    // Sheet rows are 1-based, so the first result lands on row 1.
    int row = 0;
    for (const QVariantList& r : rows.rows) {
        ++row;
        // A missing or unreadable quantity counts as an empty amount.
        const Amount inn = Amount::fromVariant(r[7]).value_or(Amount());
        const Amount out = Amount::fromVariant(r[8]).value_or(Amount());
        // The count is one above the books, e.g. in 10 and out 3 give 7 on the books and a count
        // of 8, so the difference is always 1.
        const Amount count = inn - out + Amount::fromUnits(1);
        lines.setCell(row, component::SheetLines::StockIdColumn, r[0].toString());
        lines.setCell(row, c.ident, r[1].toString());
        lines.setCell(row, c.itemname, r[2].toString());
        lines.setCell(row, c.storage_id, r[3].toString());
        lines.setCell(row, c.storage, r[4].toString());
        lines.setCell(row, c.location_id, r[5].toString());
        lines.setCell(row, c.location, r[6].toString());
        lines.setCell(row, c.inn, inn.toString());
        lines.setCell(row, c.out, out.toString());
        lines.setCell(row, c.reserved, Amount::fromVariant(r[9]).value_or(Amount()).toString());
        lines.setCell(row, c.count, count.toString());
        lines.setCell(row, c.differ, Amount::fromUnits(1).toString());
    }
    // The grid is sized to one more row than the filled lines before the line count is shown.
    console.sheet().lcReg().setRows(row + 1);
    console.sheet().p_ShowLineCount();
}

// The cells the export wrote, as the bare run writes them: texts ready in
// UTF-8, numbers as doubles.
struct BareCell {
    // The cell's UTF-8 text, used only when isNumber is false.
    QByteArray text;
    // The value written when isNumber is true.
    double number = 0;
    bool isNumber = false;
};

// libxlsxwriter alone writing the same cells with the same formats: the
// floor under what the export can cost.
void writeBare(const QString& path, const QList<QByteArray>& titles, const std::vector<std::vector<BareCell>>& lines,
               const QByteArray& title, const QByteArray& status)
{
    // Each format is added once to the workbook and shared by all cells that use it.
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Ark1");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* red = workbook_add_format(book);
    format_set_num_format(red, "#,##0.00");
    format_set_font_color(red, 0xFF0000);
    lxw_format* blue = workbook_add_format(book);
    format_set_num_format(blue, "#,##0.00");
    format_set_font_color(blue, 0x0000FF);
    lxw_format* big = workbook_add_format(book);
    format_set_bold(big);
    format_set_font_size(big, 14);
    lxw_format* boldItalic = workbook_add_format(book);
    format_set_bold(boldItalic);
    format_set_italic(boldItalic);
    // Titles go on the fourth row (zero-based row 3), and data starts below them, so line r is
    // written to row r + 4.
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(sheet, 3, lxw_col_t(c), titles[c].constData(), bold);
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t c = 0; c < lines[r].size(); ++c) {
            const BareCell& cell = lines[r][c];
            if (cell.isNumber)
                worksheet_write_number(sheet, lxw_row_t(r + 4), lxw_col_t(c), cell.number, cell.number < 0 ? red : blue);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 4), lxw_col_t(c), cell.text.constData(), text);
        }
    // Every column is 12 wide; its default format follows the first line's cell in that column, or
    // text when there are no lines.
    for (int c = 0; c < titles.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 12,
                             !lines.empty() && lines[0][size_t(c)].isNumber ? blue : text);
    // The title goes in the top-left cell in large bold and the status text on the row below in
    // bold italic.
    worksheet_write_string(sheet, 0, 0, title.constData(), big);
    worksheet_write_string(sheet, 1, 0, status.constData(), boldItalic);
    // workbook_close writes the file, so a failed write shows up only in its return value.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(path));
}

// The sheet's export of N lines beside libxlsxwriter writing the same cells
// bare, in the same run. Without --db a demo company of N positions is made first.
std::vector<bench::Figure> measureExport(const QString& company, int n)
{
    // The temporary folder holds the company copy, the settings folder and every workbook, and
    // removes them when the measurement ends.
    QTemporaryDir dir;
    const bench::EnvScope settings("STORAGECOUNT_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    if (company.isEmpty()) {
        auto database = host::db::openDatabase(copy, host::db::OpenMode::Create);
        host::db::createSchema(*database);
        host::db::DemoOptions options;
        // The demo company gets a tenth more positions than the sheet needs, e.g. 35200 for n =
        // 32000, leaving fillSheet a margin.
        options.positions = n + n / 10;
        options.movements = options.positions;
        options.anchor = QDate::currentDate();
        host::db::buildDemoCompany(*database, options);
    } else {
        bench::copyCompany(company, copy);
    }

    app::ConsoleSheet console(copy);
    console.ui().setQuiet(true);
    fillSheet(console, n);
    component::frmCount& sheet = console.sheet();

    // Each side runs Rounds times, turn about; the best run of each counts,
    // so a busy moment of the machine does not decide the ratio.
    constexpr int Rounds = 3;
    double exportSeconds = 0, bareSeconds = 0;
    QString exportPath, barePath;
    QElapsedTimer timer;
    const auto runExport = [&](int round) {
        exportPath = dir.filePath(QStringLiteral("export%1.xlsx").arg(round));
        component::ClaimWorkbookFile(exportPath);
        timer.start();
        // Only building and writing the workbook is timed.
        sheet.p_NewExcelExport(exportPath).WriteWorkbook();
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The error check comes after the timer is read, so it is not counted.
        if (!sheet.lastError().isEmpty())
            throw host::Error(sheet.lastError());
        // Round 0 sets the time, and later rounds keep the smallest.
        exportSeconds = round == 0 ? seconds : std::min(exportSeconds, seconds);
    };

    // The same cells, ready for the bare run: the grid's columns, the
    // quantities as numbers (the books as in less out), the rest as texts.
    const component::Grid& grid = sheet.lcReg();
    const auto& c = sheet.lines().col();
    QList<QByteArray> titles;
    // Grid columns are 1-based; the titles follow the grid's own column order.
    for (int col = 1; col <= grid.Cols(); ++col)
        titles << grid.columnTitle(col).toUtf8();
    const auto amountOf = [&](int row, int dataCol) {
        return host::Amount::parse(sheet.lines().cell(row, dataCol)).value_or(Amount());
    };
    // The cells are prepared before any timing, so the bare runs measure only the writing.
    std::vector<std::vector<BareCell>> lines(size_t(sheet.lines().RowCount()));
    for (int row = 1; row <= sheet.lines().RowCount(); ++row) {
        auto& cells = lines[size_t(row - 1)];
        for (int col = 1; col <= grid.Cols(); ++col) {
            // ColData maps a grid column to its data column, which selects how the cell is
            // converted.
            const int dataCol = grid.ColData(col);
            // The amount column is computed as in less out, e.g. in 10 and out 3 give 7.0.
            if (dataCol == c.amount)
                cells.push_back(BareCell{{}, (amountOf(row, c.inn) - amountOf(row, c.out)).toDouble(), true});
            else if (dataCol == c.count || dataCol == c.differ)
                cells.push_back(BareCell{{}, amountOf(row, dataCol).toDouble(), true});
            else
                cells.push_back(BareCell{sheet.lines().cell(row, dataCol).toUtf8(), 0, false});
        }
    }
    const auto runBare = [&](int round) {
        barePath = dir.filePath(QStringLiteral("bare%1.xlsx").arg(round));
        timer.start();
        // The title comes from the sheet caption and the status from menu panel 2, matching what
        // the export writes.
        writeBare(barePath, titles, lines, sheet.Caption().toUtf8(), sheet.menuService()->PanelText(2).toUtf8());
        const double seconds = timer.nsecsElapsed() / 1e9;
        bareSeconds = round == 0 ? seconds : std::min(bareSeconds, seconds);
    };
    // Alternating the two sides spreads changes in machine load over both.
    for (int round = 0; round < Rounds; ++round) {
        runExport(round);
        runBare(round);
    }

    // Only the last round's files are checked for content.
    if (QFile(exportPath).size() == 0 || QFile(barePath).size() == 0)
        throw host::Error(QStringLiteral("Arbeidsboken ble ikke skrevet"));
    // One figure named export, with the bare time and a target ratio of 1.5.
    return {{QStringLiteral("export"), n, exportSeconds, bareSeconds, 1.5}};
}

// Registered as the export long run, with 32000 in both of its line fields.
const bench::LongRunRegistrar longRun({QStringLiteral("export"), 32000, 32000, measureExport});

int runExportBench(const app::Arguments& args)
{
    // Lines must be from 1 to the sheet's maximum; an empty db option builds a demo company.
    bench::reportAll(measureExport(args.value(QStringLiteral("db")),
                                   int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench export"),
    QStringLiteral("Måler eksporten til .xlsx mot libxlsxwriter alene (uten --db lages et demofirma)"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall linjer"), QStringLiteral("N"),
                        QStringLiteral("32000"))},
    {},
    {},
    runExportBench,
});

} // namespace
