/*
 * Builds an .xlsx file through libxlsxwriter. Workbook owns the library's workbook and its single
 * worksheet; Worksheet writes cells with rows and columns counted from 1; and CellFormat carries a
 * made format together with how much it widens text. Each write records the widest text estimated
 * for its column, so autoFit can size the columns afterwards. Each distinct style becomes a format
 * only once, cached in the Workbook. Library errors are thrown as host::Error through fail.
 */
#include "component/output/Workbook.h"

#include "host/core/Error.h"

#include <QFile>
#include <cmath>
#include <xlsxwriter.h>

namespace component {

namespace {

// What a bold or larger font adds to a text's width, against the default
// font of 11 points.
double fontFactor(const XlsxStyle& style)
{
    // For example, 14-point bold gives 14 / 11 × 1.1 = 1.4; an unset size counts as 11.
    const double size = style.size > 0 ? style.size : 11;
    return size / 11 * (style.bold ? 1.1 : 1.0);
}

// The spreadsheet's colour (0xRRGGBB) of a colour as the windows write it.
lxw_color_t spreadsheetColor(int windowsColor)
{
    // Red moves from the low byte to the high byte: an input of 0x0000FF (red) gives 0xFF0000.
    const int red = windowsColor & 0xFF, green = (windowsColor >> 8) & 0xFF, blue = (windowsColor >> 16) & 0xFF;
    return lxw_color_t((red << 16) | (green << 8) | blue);
}

// "mm/dd/yyyy"
constexpr int DateWidth = 10;

// The characters a number shows: grouped with two decimals ("-1,234.50"),
// else as the spreadsheet's general format does.
int shownWidth(double value, bool grouped)
{
    if (!grouped)
        return int(QString::number(value, 'g', 11).size());
    // The +0.005 allows for rounding to two decimals: 9.999 shows as "10.00", which has two whole
    // digits.
    const double whole = std::floor(std::abs(value) + 0.005);
    const int digits = whole < 10 ? 1 : int(std::floor(std::log10(whole))) + 1;
    // Sign, digits, one separator per three digits after the first, and ".00": −1234.5 gives 1 + 4
    // + 1 + 3 = 9, the length of "-1,234.50".
    return (value < 0 ? 1 : 0) + digits + (digits - 1) / 3 + 3;
}

// A little room beside the widest text, as the spreadsheet leaves it.
constexpr double Padding = 1.5;
// The spreadsheet's limit of a column's width, in characters.
constexpr double MaxWidth = 255;

} // namespace

void Worksheet::widen(int col, double chars)
{
    // Grows on demand because columns can be written in any order; index 0 stays unused.
    if (m_widest.size() <= col)
        m_widest.resize(col + 1);
    m_widest[col] = std::max(m_widest[col], chars);
}

CellFormat Worksheet::format(const XlsxStyle& style) { return m_book.format(style); }

void Worksheet::writeText(int row, int col, const QString& text, const CellFormat& format)
{
    const lxw_error error = worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(col - 1),
                                                   text.toUtf8().constData(), format.m_format);
    if (error != LXW_NO_ERROR)
        m_book.fail(error);
    // Reached only when the write succeeded, because fail throws.
    widen(col, text.size() * format.m_widthFactor);
}

void Worksheet::writeNumber(int row, int col, double value, const CellFormat& format)
{
    const lxw_error error
        = worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(col - 1), value, format.m_format);
    if (error != LXW_NO_ERROR)
        m_book.fail(error);
    widen(col, shownWidth(value, format.m_grouped) * format.m_widthFactor);
}

void Worksheet::writeDate(int row, int col, QDate date, const CellFormat& format)
{
    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
    const lxw_error error
        = worksheet_write_datetime(m_sheet, lxw_row_t(row - 1), lxw_col_t(col - 1), &when, format.m_format);
    if (error != LXW_NO_ERROR)
        m_book.fail(error);
    widen(col, DateWidth * format.m_widthFactor);
}

void Worksheet::setColumnFormat(int col, const QString& numberFormat)
{
    m_columnFormats.insert(col, numberFormat);
    // The format is applied at once with the width known so far, and applied again when autoFit
    // sets the width.
    applyColumn(col);
}

void Worksheet::autoFit(int first, int last)
{
    if (m_widths.size() <= last)
        m_widths.resize(last + 1);
    for (int col = first; col <= last; ++col) {
        if (col >= m_widest.size() || m_widest[col] <= 0)
            continue; // an empty column keeps the default width
        // For example, a widest text of 9.2 characters gives ceil(10.7) = 11; anything wider is
        // capped at 255.
        m_widths[col] = std::min(std::ceil(m_widest[col] + Padding), MaxWidth);
        applyColumn(col);
    }
}

void Worksheet::applyColumn(int col)
{
    // worksheet_set_column sets the width and the format in one call, so both are stated every
    // time. An unfitted column gets the library's default width, and a column with no stored
    // format gets no format.
    const double width = columnWidth(col) > 0 ? columnWidth(col) : LXW_DEF_COL_WIDTH;
    XlsxStyle style;
    style.numberFormat = m_columnFormats.value(col);
    lxw_format* format = style.numberFormat.isEmpty() ? nullptr : m_book.format(style).m_format;
    const lxw_error error = worksheet_set_column(m_sheet, lxw_col_t(col - 1), lxw_col_t(col - 1), width, format);
    if (error != LXW_NO_ERROR)
        m_book.fail(error);
}

Workbook::Workbook(const QString& path) : m_path(path)
{
    lxw_workbook_options options{};
    // Default options; libxlsxwriter writes the file only at workbook_close.
    m_book = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!m_book)
        throw host::Error(QStringLiteral("Kan ikke lage arbeidsboken %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, "Ark1");
    if (!sheet)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    m_sheet.reset(new Worksheet(sheet, *this));
}

Workbook::~Workbook()
{
    if (!m_book)
        return;
    // Dropped without close (the run failed before the file was due):
    // libxlsxwriter frees a workbook only by writing it, so write and remove it.
    workbook_close(m_book);
    QFile::remove(m_path);
}

void Workbook::close()
{
    // m_book is cleared before closing, so the destructor never closes it a second time, whether
    // or not the close succeeds.
    lxw_workbook* book = std::exchange(m_book, nullptr);
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_path);
        throw host::Error(QStringLiteral("Kan ikke skrive arbeidsboken %1: %2")
                              .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
}

CellFormat Workbook::format(const XlsxStyle& style)
{
    // The key covers every style field, and an unset colour is keyed as -1.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(style.bold)
                            .arg(style.italic)
                            .arg(style.size)
                            .arg(style.color ? *style.color : -1)
                            .arg(style.numberFormat);
    if (const auto known = m_formats.constFind(key); known != m_formats.cend())
        return *known;
    lxw_format* format = workbook_add_format(m_book);
    if (!format)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.size > 0)
        format_set_font_size(format, style.size);
    if (style.color)
        format_set_font_color(format, spreadsheetColor(*style.color));
    if (!style.numberFormat.isEmpty())
        format_set_num_format(format, style.numberFormat.toUtf8().constData());
    CellFormat made;
    made.m_format = format;
    made.m_widthFactor = fontFactor(style);
    // writeNumber measures only this two-decimal grouped format as grouped; every other format is
    // measured by its general rendering.
    made.m_grouped = style.numberFormat == QLatin1String("#,##0.00");
    m_formats.insert(key, made);
    return made;
}

void Workbook::fail(int error) const
{
    throw host::Error(QStringLiteral("Kan ikke skrive arbeidsboken %1: %2")
                          .arg(m_path, QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

} // namespace component
