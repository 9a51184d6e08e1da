/*
 * Writes the sheet's lines into a new spreadsheet workbook, as the grid shows them, and opens it
 * with the desktop's spreadsheet program. run picks a fresh file in the export folder, named by
 * the company and the count date. newExport makes the cExcel for that file and ties its
 * PleaseExport signal to fill. OpenExcel then writes the workbook, and the signal it emits lets
 * fill put in the cells before the file is closed. Failures in either step are kept as the sheet's
 * last error and shown as a critical message.
 */
#include "component/output/SheetExport.h"

#include "component/common/DateFormat.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/output/BlindCount.h"
#include "component/output/Workbook.h"
#include "component/output/cExcel.h"
#include "component/common/Grid.h"
#include "component/sheet/BookStocks.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"
#include "host/ui/MenuService.h"

#include <QtMath>

namespace component {

namespace {

// Colours as rgb packs them; Workbook turns them into the spreadsheet's own byte order. Red marks
// numbers below zero and Blue all others, zero included.
constexpr int Red = rgb(255, 0, 0);
constexpr int Blue = rgb(0, 0, 255);
// The rows of the worksheet: title, status, (empty), column titles, lines.
constexpr int TitleRow = 1, StatusRow = 2, HeaderRow = 4, FirstLineRow = 5;
// The columns the spreadsheet fits to their contents: "A:Z".
constexpr int LastFittedColumn = 26;

// How a column's values go into the worksheet, by the layout's datatype.
enum class Kind { Number, WholeNumberText, Date, Text };

// Reads the layout's datatype text as a number through ToLong; codes 6 and 3 both give Number, and
// any code not listed falls back to Text.
Kind kindOf(const QString& datatype)
{
    switch (ToLong(datatype)) {
    case 6:
    case 3: return Kind::Number;
    case 11: return Kind::WholeNumberText;
    case 135: return Kind::Date;
    default: return Kind::Text;
    }
}

// Each Kind's number format serves both its cells and the whole column; Text gets "@", which the
// spreadsheet keeps as text.
QString numberFormatOf(Kind kind)
{
    switch (kind) {
    case Kind::Number: return QStringLiteral("#,##0.00");
    case Kind::WholeNumberText: return QStringLiteral("0");
    case Kind::Date: return QStringLiteral("mm/dd/yyyy");
    case Kind::Text: break;
    }
    return QStringLiteral("@");
}

// One worksheet column: the sheet's data column it shows and its formats.
struct ExportColumn {
    int dataCol = 0;
    Kind kind = Kind::Text;
    CellFormat plain;
    CellFormat negative; // numbers below 0: red
    CellFormat positive; // other numbers: blue
};

XlsxStyle styleOf(Kind kind, std::optional<int> color = std::nullopt)
{
    XlsxStyle style;
    style.numberFormat = numberFormatOf(kind);
    style.color = color;
    return style;
}

XlsxStyle fontStyle(bool bold, bool italic, double size)
{
    XlsxStyle style;
    style.bold = bold;
    style.italic = italic;
    style.size = size;
    return style;
}

} // namespace

SheetExport::SheetExport(SheetContext& sheet) : m_sheet(sheet) {}

SheetExport::~SheetExport() = default;

cExcel& SheetExport::newExport(const QString& path)
{
    // The previous export's workbook is the user's now; only its object goes.
    m_excel = std::make_unique<cExcel>(m_sheet.ui(), path);
    // The cExcel itself is the connection's context, so the connection ends when the next export
    // replaces m_excel. m_excel is owned here, so neither the object nor its connection outlives
    // this SheetExport.
    QObject::connect(m_excel.get(), &cExcel::PleaseExport, m_excel.get(), [this](Worksheet& w) { fill(w); });
    return *m_excel;
}

void SheetExport::run()
{
    // With no lines, no file is claimed and nothing is shown.
    if (m_sheet.lines().isEmpty())
        return;
    try {
        // The count date as typed on the sheet names the file; if it cannot be read, today's date
        // is used instead.
        const std::optional<QDateTime> countDate = readDate(
            m_sheet.countDateText(), dateOrderOf(m_sheet.us()->Textdateformat()), m_sheet.us()->clock().today().year());
        const QString path = NewWorkbookFile(
            ExportFolder(), m_sheet.us()->getprop(QStringLiteral("client_name"), QString()).toString(),
            countDate ? countDate->date() : m_sheet.us()->clock().today());
        // The path is already an empty file claimed by NewWorkbookFile; the workbook is written
        // over it when it closes.
        cExcel& excel = newExport(path);
        // The workbook is saved either way: a desktop without a spreadsheet
        // program is told where, as a notice rather than a failure.
        if (!excel.OpenExcel())
            m_sheet.ui().MsgBox(excel.m_error, MsgButtons::OK, MsgIcon::Information,
                        GetMessage(QStringLiteral("msgbox_warning_title"), m_sheet.messages()));
    } catch (const std::exception& e) {
        // The workbook could not be written: told as a failure while filling is.
        m_sheet.setLastError(host::describe(e));
        m_sheet.ui().MsgBox(m_sheet.lastError(), MsgButtons::OK, MsgIcon::Critical,
                            GetMessage(QStringLiteral("msgErrTitle"), m_sheet.messages()));
    }
}

void SheetExport::fill(Worksheet& w)
{
    // Cleared first, so a run that ends without an exception leaves no error behind from an
    // earlier one.
    m_sheet.setLastError(QString());
    BusyPointerScope busy(m_sheet.ui());
    try {
        // A result of 0 or below means no datatype column was found; each column then passes empty
        // text to kindOf.
        const int datatypeCol = m_sheet.listLayout().FindColumn(QStringLiteral("datatype"), 1, 1);
        const CellFormat bold = w.format(fontStyle(true, false, 0));
        std::vector<ExportColumn> columns;
        // Grid column c becomes worksheet column c, and ColData gives the data column it shows, so
        // the worksheet follows the grid's order.
        for (int c = 1; c <= m_sheet.lcReg().Cols(); ++c) {
            ExportColumn column;
            column.dataCol = m_sheet.lcReg().ColData(c);
            column.kind =
                kindOf(datatypeCol > 0 ? m_sheet.listLayout().TextArray(datatypeCol, column.dataCol) : QString());
            // Three formats per column, one per colour; Workbook caches them by style, so columns
            // of the same kind share the same formats.
            column.plain = w.format(styleOf(column.kind));
            column.negative = w.format(styleOf(column.kind, Red));
            column.positive = w.format(styleOf(column.kind, Blue));
            w.writeText(HeaderRow, c, GetColumnValue(QStringLiteral("label"), column.dataCol, m_sheet.listLayout()),
                        bold);
            w.setColumnFormat(c, numberFormatOf(column.kind));
            columns.push_back(column);
        }

        {
            ProgressScope progress(m_sheet.ui(), &m_sheet.form());
            const bool historic = m_sheet.p_IsHistoricCount();
            const bool showReserved = m_sheet.showsReserved();
            // At least 1, so the percentage never divides by zero; it is taken against the grid's
            // row count, not the line count.
            const int gridRows = std::max(1, m_sheet.lcReg().Rows());
            const int lines = m_sheet.lines().RowCount();
            BookStocks books(m_sheet.lines(), m_sheet.stockLibrary(), historic, m_sheet.countMoment());
            for (int j = 1; j <= lines; ++j) {
                progress.window().setPercent(qRound(double(j) / gridRows * 100));
                const int row = j + FirstLineRow - 1;
                for (int c = 1; c <= int(columns.size()); ++c) {
                    const ExportColumn& column = columns[c - 1];
                    // A blind count leaves the cells of the columns BlindHides names empty.
                    if (m_sheet.isBlind() && BlindHides(m_sheet.lines(), column.dataCol))
                        continue;
                    // Quantities and their unit as the grid shows them.
                    QString value;
                    // The amount column takes book stock from BookStocks rather than the cell
                    // text; the dataCol > 0 test keeps a column index of 0 from matching.
                    if (column.dataCol == m_sheet.lines().col().amount && column.dataCol > 0) {
                        const host::Amount book = books.at(j);
                        // With reserved shown, p_ShownBook's text is written as text, but a Number
                        // column still takes its colour from the book amount's sign: −2 is red, 0
                        // is blue.
                        if (showReserved) {
                            w.writeText(row, c, m_sheet.p_ShownBook(j, book),
                                        column.kind != Kind::Number ? column.plain
                                            : book < host::Amount() ? column.negative : column.positive);
                            continue;
                        }
                        value = m_sheet.p_ShownQuantity(j, book);
                    } else if (column.dataCol > 0
                               && (column.dataCol == m_sheet.lines().col().count
                                   || column.dataCol == m_sheet.lines().col().differ)) {
                        value = m_sheet.p_ShownCount(j, column.dataCol);
                        if (value.isEmpty())
                            continue; // not counted
                    } else if (column.dataCol > 0 && column.dataCol == m_sheet.lines().col().unit) {
                        value = m_sheet.p_ShownUnit(j);
                    } else {
                        value = m_sheet.lines().cell(j, column.dataCol);
                    }
                    switch (column.kind) {
                    case Kind::Number: {
                        // Numbers are written as values rather than text; below zero they are red,
                        // zero and above they are blue.
                        const double number = ToAmount(value).toDouble();
                        w.writeNumber(row, c, number, number < 0 ? column.negative : column.positive);
                        break;
                    }
                    case Kind::Date: {
                        // FormatDateText normalises the cell text, which is then read back as
                        // dd.MM.yyyy; text that does not parse becomes the number 0 in the plain
                        // date format.
                        const QVariant date = FormatDateText(value, 0, 0, 0, nullptr, &m_sheet.us()->clock());
                        const QDate day = QDate::fromString(date.toString(), QStringLiteral("dd.MM.yyyy"));
                        if (day.isValid())
                            w.writeDate(row, c, day, column.plain);
                        else
                            w.writeNumber(row, c, 0, column.plain);
                        break;
                    }
                    case Kind::WholeNumberText:
                    case Kind::Text: w.writeText(row, c, value, column.plain); break;
                    }
                }
            }
            // The columns are fitted before the title and status are written, so those long texts
            // do not widen column A. Columns past Z keep the default width.
            w.autoFit(1, std::min(int(columns.size()), LastFittedColumn));
            w.writeText(TitleRow, 1,
                        m_sheet.form().Caption() + QLatin1Char(' ')
                            + m_sheet.us()->getprop(QStringLiteral("client_name"), QString()).toString(),
                        w.format(fontStyle(true, false, 14)));
            // With no menu service, the status cell is empty but still formatted bold italic.
            w.writeText(StatusRow, 1, m_sheet.menuService() ? m_sheet.menuService()->PanelText(2) : QString(),
                        w.format(fontStyle(true, true, 0)));
        }
    } catch (const std::exception& e) {
        // What was written so far stays in the workbook, which is still shown.
        m_sheet.setLastError(host::describe(e));
        m_sheet.ui().MsgBox(m_sheet.lastError(), MsgButtons::OK, MsgIcon::Critical,
                            GetMessage(QStringLiteral("msgErrTitle"), m_sheet.messages()));
    }
}

} // namespace component
