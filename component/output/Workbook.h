#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace component {

class Workbook;

// How a cell looks: font and number format. An unset colour is the default
// font colour; an empty number format is "General".
struct XlsxStyle {
    bool bold = false;
    bool italic = false;
    double size = 0; // 0: the default size
    std::optional<int> color; // rgb(r, g, b) as the windows write it
    QString numberFormat;
};

// A style made into the workbook's format once, for any number of cells.
class CellFormat {
public:
    CellFormat() = default;

private:
    friend class Worksheet;
    friend class Workbook;
    lxw_format* m_format = nullptr;
    double m_widthFactor = 1; // what the font adds to a text's width
    bool m_grouped = false;   // "#,##0.00": numbers show grouped, two decimals
};

// One worksheet of a Workbook. Rows and columns are numbered from 1, as the
// spreadsheet shows them. The widest text written into each column is kept,
// so that autoFit can size the columns as the spreadsheet would.
class Worksheet {
public:
    // The style's format, made once per workbook.
    CellFormat format(const XlsxStyle& style);
    void writeText(int row, int col, const QString& text, const CellFormat& format);
    void writeNumber(int row, int col, double value, const CellFormat& format);
    void writeDate(int row, int col, QDate date, const CellFormat& format);
    // The number format of the whole column (cells written without their
    // own format show in it).
    void setColumnFormat(int col, const QString& numberFormat);
    // Sizes columns first to last to the widest cell written so far.
    void autoFit(int first, int last);

    // The column's width as autoFit set it; 0 while not fitted.
    double columnWidth(int col) const { return col < m_widths.size() ? m_widths[col] : 0; }

private:
    friend class Workbook;
    Worksheet(lxw_worksheet* sheet, Workbook& book) : m_sheet(sheet), m_book(book) {}
    void widen(int col, double chars);
    void applyColumn(int col);

    lxw_worksheet* m_sheet;
    Workbook& m_book;
    QVector<double> m_widest;           // by column: the widest cell, in characters
    QVector<double> m_widths;           // by column: the width set by autoFit
    QHash<int, QString> m_columnFormats; // by column
};

// A new .xlsx workbook with one worksheet, written to its file by close().
// Every call that fails throws host::Error naming the file.
class Workbook {
public:
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Worksheet& worksheet() { return *m_sheet; }
    // Writes the file; a file that could not be written completely is removed.
    void close();

    CellFormat format(const XlsxStyle& style);
    [[noreturn]] void fail(int error) const;

private:
    QString m_path;
    lxw_workbook* m_book = nullptr;
    std::unique_ptr<Worksheet> m_sheet;
    QHash<QString, CellFormat> m_formats;
};

} // namespace component
