/*
 * Holds a parsed sheet compactly: all cell text sits in one byte buffer, each cell is a start and
 * length into it, and m_rowStart holds the cell index where each row begins, plus a closing entry
 * for the open row. Columns stay implicit, as the position within the row, until a cell skips a
 * column; from then on m_columns keeps one column per cell. Rows are filled in order through
 * newRow and then addCell or addCellAt, using offsets returned by appendText. value() decodes a
 * cell when it is asked for, removing CSV quotes when the table is in CSV mode. The row, cell and
 * column caps show up as a false return.
 */
#include "host/filereader/CellTable.h"

#include <algorithm>

namespace host::filereader {

CellTable::CellTable() { clear(); }

void CellTable::clear()
{
    m_text = QByteArray();
    m_cells = {};
    m_columns = {};
    // The single 0 is where the first row will begin; each newRow adds an entry.
    m_rowStart = {0};
    m_nextColumn = 0;
    m_quoting = Quoting::None;
}

void CellTable::reserve(qsizetype cells, qsizetype rows)
{
    // The hints are capped so a huge estimate never reserves beyond what the limits allow.
    m_cells.reserve(size_t(std::min(cells, MaxCells)));
    m_rowStart.reserve(size_t(std::min(rows, MaxRows) + 1));
}

qsizetype CellTable::appendText(QByteArrayView bytes)
{
    const qsizetype start = m_text.size();
    m_text.append(bytes);
    return start;
}

bool CellTable::newRow()
{
    if (rowCount() >= MaxRows)
        return false;
    // The last entry is the end of the open row.
    m_rowStart.push_back(uint32_t(m_cells.size()));
    m_nextColumn = 0;
    return true;
}

bool CellTable::addCell(qsizetype start, qsizetype length) { return addCellAt(m_nextColumn, start, length); }

bool CellTable::addCellAt(qsizetype column, qsizetype start, qsizetype length)
{
    // Refused when no row is open, when the column is below the next free one so columns must rise
    // within a row, when a limit is reached, or when the range falls outside the text or beyond 32
    // bits.
    if (rowCount() == 0 || column < m_nextColumn || column > MaxColumn || qsizetype(m_cells.size()) >= MaxCells || start < 0
        || length < 0 || start + length > m_text.size() || start + length > qsizetype(UINT32_MAX))
        return false;
    // Backfills the columns that had been implicit: rows of 3 and 2 cells give 0, 1, 2, 0, 1.
    if (column != m_nextColumn && m_columns.empty()) {
        // First gap: from now on every cell carries its column.
        m_columns.reserve(m_cells.capacity());
        for (qsizetype row = 0; row < rowCount(); ++row) {
            for (uint32_t i = m_rowStart[size_t(row)]; i < m_rowStart[size_t(row + 1)]; ++i)
                m_columns.push_back(uint16_t(i - m_rowStart[size_t(row)]));
        }
    }
    m_cells.push_back({uint32_t(start), uint32_t(length)});
    // This covers the gap cell that caused the backfill as well as every later cell.
    if (!m_columns.empty() || column != m_nextColumn)
        m_columns.push_back(uint16_t(column));
    m_nextColumn = column + 1;
    // Moves the closing entry so the open row includes the new cell.
    m_rowStart.back() = uint32_t(m_cells.size());
    return true;
}

void CellTable::dropTrailingEmptyRows()
{
    // A row counts as empty when all its cells have zero length; popping its end entry makes its
    // start the new end, and cells and columns are cut back to it.
    while (rowCount() > 0 && rowIsEmpty(rowCount() - 1)) {
        m_rowStart.pop_back();
        const size_t end = m_rowStart.back();
        m_cells.resize(end);
        if (!m_columns.empty())
            m_columns.resize(end);
    }
}

bool CellTable::rowIsEmpty(qsizetype row) const
{
    for (uint32_t i = m_rowStart[size_t(row)]; i < m_rowStart[size_t(row + 1)]; ++i) {
        if (m_cells[i].length > 0)
            return false;
    }
    return true;
}

qsizetype CellTable::columnOf(qsizetype index) const
{
    // -1 means columns are implicit, so a cell's column is its position in the row.
    return m_columns.empty() ? -1 : qsizetype(m_columns[size_t(index)]);
}

QString CellTable::value(qsizetype row, qsizetype col) const
{
    if (row < 0 || row >= rowCount() || col < 0)
        return QString();
    const qsizetype first = m_rowStart[size_t(row)];
    const qsizetype end = m_rowStart[size_t(row + 1)];
    qsizetype index = -1;
    if (m_columns.empty()) {
        if (first + col < end)
            index = first + col;
    } else {
        const auto begin = m_columns.begin() + first;
        const auto last = m_columns.begin() + end;
        // Columns rise within a row, so binary search works; col is capped at one past MaxColumn,
        // a column no cell can have, so a larger col finds nothing.
        const auto it = std::lower_bound(begin, last, uint16_t(std::min<qsizetype>(col, MaxColumn + 1)));
        if (it != last && qsizetype(*it) == col)
            index = first + (it - begin);
    }
    if (index < 0)
        return QString();
    const Cell& cell = m_cells[size_t(index)];
    const QByteArrayView bytes(m_text.constData() + cell.start, cell.length);
    // Only CSV fields that start with a quote are unquoted.
    if (m_quoting == Quoting::Csv && !bytes.isEmpty() && bytes.front() == '"')
        return unquote(bytes);
    return QString::fromUtf8(bytes);
}

QString CellTable::unquote(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    // Starts after the opening quote; a doubled quote gives one, and a single quote closes the
    // field, so "a""b"c gives a"bc.
    qsizetype i = 1;
    for (; i < field.size(); ++i) {
        if (field[i] != '"') {
            out.append(field[i]);
        } else if (i + 1 < field.size() && field[i + 1] == '"') {
            out.append('"');
            ++i;
        } else {
            ++i;
            break;
        }
    }
    // Anything after the closing quote stays as it stands.
    out.append(field.sliced(std::min(i, field.size())));
    return QString::fromUtf8(out);
}

} // namespace host::filereader
