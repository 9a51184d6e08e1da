/*
 * The count form's spreadsheet export. p_ExcelExport names and claims a new workbook file, and
 * p_NewExcelExport makes its cExcel and connects PleaseExport to m_excelExport_PleaseExport.
 * OpenExcel writes the workbook, running that slot during the write, and then opens it. The slot
 * turns each grid column into a worksheet column formatted by the list layout's datatype, writes
 * one row per line with quantities, counts and units as the form shows them, fits the widths, and
 * adds title and status last. Errors from either part go to m_error and a critical message.
 */
#include "component/sheet/frmCount.h"

#include "component/common/DateFormat.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/output/BlindCount.h"
#include "component/output/Workbook.h"
#include "component/output/cExcel.h"
#include "component/sheet/BookStocks.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"

#include <QtMath>

namespace component {

namespace {

// Red marks numbers below zero and Blue all others, zero included; Workbook turns these rgb values
// into the spreadsheet's byte order.
constexpr int Red = rgb(255, 0, 0);
constexpr int Blue = rgb(0, 0, 255);
// The rows of the worksheet: title, status, (empty), column titles, lines.
constexpr int TitleRow = 1, StatusRow = 2, HeaderRow = 4, FirstLineRow = 5;
// The columns the spreadsheet fits to their contents: "A:Z".
constexpr int LastFittedColumn = 26;

// How a column's values go into the worksheet, by the layout's datatype.
enum class Kind { Number, WholeNumberText, Date, Text };

// The datatype text is read as a number through ToLong; 6 and 3 both give Number, and any other
// code gives Text.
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

// The Kind's format serves both its cells and its whole column; Text's "@" makes the spreadsheet
// keep values as text.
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

cExcel& frmCount::p_NewExcelExport(const QString& path)
{
    // The previous export's workbook is the user's now; only its object goes.
    m_excelExport = std::make_unique<cExcel>(ui(), path);
    // The form is the connection's context, so the slot is dropped when the form or the cExcel
    // goes; replacing m_excelExport drops the previous connection.
    connect(m_excelExport.get(), &cExcel::PleaseExport, this, &frmCount::m_excelExport_PleaseExport);
    return *m_excelExport;
}

void frmCount::p_ExcelExport()
{
    if (m_Lines.isEmpty())
        return;
    try {
        // The typed count date names the file; if it cannot be read, today's date is used.
        const std::optional<QDateTime> countDate = readDate(txtDate.Text(), dateOrderOf(m_us->Textdateformat()),
                                                            m_us->clock().today().year());
        const QString path = NewWorkbookFile(
            ExportFolder(), m_us->getprop(QStringLiteral("client_name"), QString()).toString(),
            countDate ? countDate->date() : m_us->clock().today());
        cExcel& excel = p_NewExcelExport(path);
        // The workbook is saved either way: a desktop without a spreadsheet
        // program is told where, as a notice rather than a failure.
        if (!excel.OpenExcel())
            ui().MsgBox(excel.m_error, MsgButtons::OK, MsgIcon::Information,
                        GetMessage(QStringLiteral("msgbox_warning_title"), m_Messages));
    } catch (const std::exception& e) {
        // The workbook could not be written: told as a failure while filling is.
        m_error = host::describe(e);
        ui().MsgBox(m_error, MsgButtons::OK, MsgIcon::Critical, GetMessage(QStringLiteral("msgErrTitle"), m_Messages));
    }
}

void frmCount::m_excelExport_PleaseExport(Worksheet& w)
{
    // Cleared first, so a successful fill leaves no earlier error.
    m_error.clear();
    BusyPointerScope busy(ui());
    try {
        // 0 or below means the layout has no datatype column; each column then passes empty text
        // to kindOf.
        const int datatypeCol = m_ListLayout.FindColumn(QStringLiteral("datatype"), 1, 1);
        const CellFormat bold = w.format(fontStyle(true, false, 0));
        std::vector<ExportColumn> columns;
        // Worksheet column c shows grid column c, whose data column comes from ColData.
        for (int c = 1; c <= lcReg().Cols(); ++c) {
            ExportColumn column;
            column.dataCol = lcReg().ColData(c);
            column.kind = kindOf(datatypeCol > 0 ? m_ListLayout.TextArray(datatypeCol, column.dataCol) : QString());
            // Workbook caches formats by style, so columns of the same kind share their three
            // formats.
            column.plain = w.format(styleOf(column.kind));
            column.negative = w.format(styleOf(column.kind, Red));
            column.positive = w.format(styleOf(column.kind, Blue));
            w.writeText(HeaderRow, c, GetColumnValue(QStringLiteral("label"), column.dataCol, m_ListLayout), bold);
            w.setColumnFormat(c, numberFormatOf(column.kind));
            columns.push_back(column);
        }

        {
            ProgressScope progress(ui(), this);
            const bool historic = p_IsHistoricCount();
            const bool showReserved = chkShowReserved.Value();
            const int gridRows = std::max(1, lcReg().Rows());
            const int lines = m_Lines.RowCount();
            // Book stock per line at m_CountMoment, historic when the count is; m_Storage is
            // dereferenced, so it must be set by now.
            BookStocks books(m_Lines, *m_Storage, historic, m_CountMoment);
            for (int j = 1; j <= lines; ++j) {
                progress.window().setPercent(qRound(double(j) / gridRows * 100));
                const int row = j + FirstLineRow - 1;
                for (int c = 1; c <= int(columns.size()); ++c) {
                    const ExportColumn& column = columns[c - 1];
                    if (m_Blind && BlindHides(m_Lines, column.dataCol))
                        continue;
                    // Quantities and their unit as the grid shows them.
                    QString value;
                    // The amount column shows book stock, not the cell text; the dataCol > 0 test
                    // keeps index 0 from matching.
                    if (column.dataCol == m_Lines.col().amount && column.dataCol > 0) {
                        const host::Amount book = books.at(j);
                        // Reserved shown: the book text goes in as text, coloured by the amount's
                        // sign in a Number column, e.g. −2 red, 0 blue.
                        if (showReserved) {
                            w.writeText(row, c, p_ShownBook(j, book),
                                        column.kind != Kind::Number ? column.plain
                                            : book < host::Amount() ? column.negative : column.positive);
                            continue;
                        }
                        value = p_ShownQuantity(j, book);
                    } else if (column.dataCol > 0
                               && (column.dataCol == m_Lines.col().count || column.dataCol == m_Lines.col().differ)) {
                        value = p_ShownCount(j, column.dataCol);
                        if (value.isEmpty())
                            continue; // not counted
                    } else if (column.dataCol > 0 && column.dataCol == m_Lines.col().unit) {
                        value = p_ShownUnit(j);
                    } else {
                        value = cell(j, column.dataCol);
                    }
                    switch (column.kind) {
                    case Kind::Number: {
                        // Written as a value; below zero red, otherwise blue.
                        const double number = ToAmount(value).toDouble();
                        w.writeNumber(row, c, number, number < 0 ? column.negative : column.positive);
                        break;
                    }
                    case Kind::Date: {
                        // The text is normalised by FormatDateText and read back as dd.MM.yyyy;
                        // text that fails to parse is written as 0 in the plain date format.
                        const QVariant date = FormatDateText(value, 0, 0, 0, nullptr, &m_us->clock());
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
            // Fitted before title and status are written, so their texts do not widen column A;
            // columns beyond Z keep the default width.
            w.autoFit(1, std::min(int(columns.size()), LastFittedColumn));
            w.writeText(TitleRow, 1,
                        Caption() + QLatin1Char(' ') + m_us->getprop(QStringLiteral("client_name"), QString()).toString(),
                        w.format(fontStyle(true, false, 14)));
            // With no menu, the bold-italic status cell stays empty.
            w.writeText(StatusRow, 1, m_Menu ? m_Menu->PanelText(2) : QString(),
                        w.format(fontStyle(true, true, 0)));
        }
    } catch (const std::exception& e) {
        // What was written so far stays in the workbook, which is still shown.
        m_error = host::describe(e);
        ui().MsgBox(m_error, MsgButtons::OK, MsgIcon::Critical, GetMessage(QStringLiteral("msgErrTitle"), m_Messages));
    }
}

} // namespace component
