#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace host::filereader {

// A read file's cells, kept compact: one UTF-8 text holds every cell's bytes
// and each cell is an offset and a length into it, so a large file is held
// once and a cell becomes a QString only when it is asked for. Rows and
// columns from 0; a cell outside the table reads empty.
class CellTable {
public:
    // Limits that keep a hostile file from taking the machine's memory.
    static constexpr qsizetype MaxRows = 16 * 1024 * 1024;
    static constexpr qsizetype MaxCells = 64 * 1024 * 1024;
    static constexpr qsizetype MaxColumn = 16383; // XFD, the last spreadsheet column
    // The last row of a spreadsheet (Excel's and LibreOffice's): a sheet
    // naming a later one is damaged or made to fill millions of empty rows.
    static constexpr qsizetype MaxSheetRow = 1048576;
    // No value of a count file comes near this; a longer cell is a damaged
    // or made-up file, refused before any of it becomes a text of its own.
    static constexpr qsizetype MaxCellBytes = 64 * 1024;

    // Cells whose first byte is a quote are CSV fields still in their quotes
    // and are unquoted when read.
    enum class Quoting { None, Csv };

    CellTable();

    void clear();
    void setQuoting(Quoting quoting) { m_quoting = quoting; }

    // The text the cells point into; takes the bytes without copying.
    void setText(QByteArray utf8) { m_text = std::move(utf8); }
    QByteArray& text() { return m_text; }
    // Appends bytes to the text and answers where they start.
    qsizetype appendText(QByteArrayView bytes);

    // Room for that many cells and rows, so a large file is not copied as it grows.
    void reserve(qsizetype cells, qsizetype rows);

    // Cells are added row by row, each row's cells in column order. A cell
    // without a column takes the next one; addCellAt skips to a later column
    // (spreadsheet files leave empty cells out). False past the limits.
    bool newRow();
    bool addCell(qsizetype start, qsizetype length);
    bool addCellAt(qsizetype column, qsizetype start, qsizetype length);

    // Rows at the end with only empty cells are not part of the data.
    void dropTrailingEmptyRows();

    qsizetype rowCount() const { return qsizetype(m_rowStart.size()) - 1; }
    QString value(qsizetype row, qsizetype col) const;

    // Undoes the quoting of a CSV field: "a ""b"" c" -> a "b" c.
    static QString unquote(QByteArrayView field);

private:
    struct Cell {
        uint32_t start;
        uint32_t length;
    };
    bool rowIsEmpty(qsizetype row) const;
    qsizetype columnOf(qsizetype index) const;

    QByteArray m_text;
    std::vector<Cell> m_cells;
    // Columns of the cells, kept only once a row skips a column.
    std::vector<uint16_t> m_columns;
    // Index of each row's first cell; one entry more than there are rows.
    std::vector<uint32_t> m_rowStart;
    qsizetype m_nextColumn = 0;
    Quoting m_quoting = Quoting::None;
};

} // namespace host::filereader
