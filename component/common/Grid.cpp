/*
 * Holds a grid's size, current cell, per-column data numbers and header layout texts, and turns
 * the view's user actions into calls on m_events. Columns and rows are numbered from 1. Each move
 * of the current cell goes through setCurrentCell, which calls currentChanged and raises
 * SelChange. Edits pass StartEdit, then CheckEdit, then ValueChanged, and the row is redrawn
 * afterwards.
 */
#include "component/common/Grid.h"

#include "host/core/Amount.h"

#include <algorithm>

namespace component {

namespace {
// The entries of a comma list; the final comma the layouts leave is no entry.
QStringList listEntries(const QString& list)
{
    QStringList entries = list.split(QLatin1Char(','));
    // "a,b," gives two entries, not three.
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    return entries;
}
} // namespace

void Grid::setCols(int cols)
{
    // Negative counts become 0.
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    m_cols = cols;
    // Existing entries are kept; new columns get 0.
    m_colData.resize(size_t(cols), 0);
    colsChanged();
    // The current column is clamped into range: shrinking from 5 columns to 3 moves column 5 to 3,
    // and with zero columns it becomes 1.
    if (m_col > cols || (m_col < 1 && cols > 0))
        setCurrentCell(std::clamp(m_col, 1, std::max(cols, 1)), m_row);
}

void Grid::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    const int old = m_rows;
    m_rows = rows;
    rowsChanged(old, rows);
    // The current row is pulled into range; with zero rows it becomes 0.
    if (m_row > rows)
        setCurrentCell(m_col, rows);
    else if (m_row < 1 && rows > 0)
        setCurrentCell(m_col, 1);
}

int Grid::ColData(int col) const
{
    // Columns out of range read as 0.
    if (col < 1 || col > int(m_colData.size()))
        return 0;
    return m_colData[size_t(col - 1)];
}

void Grid::setColData(int col, int dataCol)
{
    if (col < 1)
        return;
    // The vector may grow past Cols without changing it.
    if (col > int(m_colData.size()))
        m_colData.resize(size_t(col), 0);
    m_colData[size_t(col - 1)] = dataCol;
}

void Grid::setTitle(const QString& title)
{
    m_title = title;
    headerChanged();
}

void Grid::setSortIndicator(int col, bool ascending)
{
    m_sortCol = col;
    m_sortAscending = ascending;
    headerChanged();
}

void Grid::setColWidths(const QString& widths)
{
    m_colWidths = widths;
    headerChanged();
}

void Grid::setColAligns(const QString& aligns)
{
    m_colAligns = aligns;
    headerChanged();
}

QString Grid::columnTitle(int col) const { return listEntries(m_title).value(col - 1); }

// Missing or non-numeric entries give 0.
int Grid::columnAlign(int col) const { return listEntries(m_colAligns).value(col - 1).trimmed().toInt(); }

std::vector<double> Grid::columnShares() const
{
    // Widths "1000,3000," over three columns give 1000 and 3000, a third column of 2000 (their
    // mean), a total of 6000, and shares of 1/6, 1/2 and 1/3. Negative widths count as 0.
    std::vector<double> shares(size_t(std::max(m_cols, 0)), 0.0);
    if (shares.empty())
        return shares;
    const QStringList widths = listEntries(m_colWidths);
    double given = 0;
    int counted = 0;
    for (int c = 0; c < m_cols && c < widths.size(); ++c) {
        const double w = std::max(widths.at(c).trimmed().toDouble(), 0.0);
        shares[size_t(c)] = w;
        given += w;
        ++counted;
    }
    // Columns without a width get the mean of the given ones.
    const double fill = counted > 0 && given > 0 ? given / counted : 1.0;
    double total = 0;
    for (int c = 0; c < m_cols; ++c) {
        if (c >= counted)
            shares[size_t(c)] = fill;
        total += shares[size_t(c)];
    }
    for (double& share : shares)
        share = total > 0 ? share / total : 1.0 / m_cols;
    return shares;
}

void Grid::setCurrentCell(int col, int row)
{
    // Nothing changes and no SelChange is raised when the cell is already current.
    if (col == m_col && row == m_row)
        return;
    const int oldCol = m_col;
    const int oldRow = m_row;
    m_col = col;
    m_row = row;
    currentChanged(oldCol, oldRow);
    m_events.SelChange(*this, col, row);
}

bool Grid::isChecked(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const auto amount = host::Amount::parse(t);
    // Besides "true" in any case, any text host::Amount parses with a non-zero raw value counts as
    // checked.
    return amount && amount->raw() != 0;
}

bool Grid::userStartEdit(int col, int row)
{
    // A cell out of range is refused without moving the current cell. StartEdit may still cancel
    // through its flag.
    if (col < 1 || col > m_cols || row < 1 || row > m_rows)
        return false;
    setCurrentCell(col, row);
    bool cancel = false;
    m_events.StartEdit(*this, col, row, cancel);
    return !cancel;
}

bool Grid::userCommitEdit(int col, int row, const QString& text)
{
    // A message box shown while the form checks the edit must not commit it twice.
    if (m_inCommit)
        return false;
    m_inCommit = true;
    QString value = text;
    bool cancel = false;
    // CheckEdit may change the value or cancel; ValueChanged gets the value as CheckEdit left it.
    m_events.CheckEdit(*this, col, row, value, cancel);
    if (!cancel)
        m_events.ValueChanged(*this, col, row, value);
    m_inCommit = false;
    // The flag is cleared before the row is redrawn, and the row is redrawn even when the edit was
    // cancelled.
    RedrawRow(row);
    return !cancel;
}

void Grid::userKey(int keyCode)
{
    bool handled = false;
    m_events.JumpKey(*this, m_col, m_row, keyCode, handled);
    // An Enter that JumpKey leaves unhandled moves right, then to the first column of the next
    // row. On the last cell it stays put.
    if (handled || keyCode != KeyEnter)
        return;
    if (m_col < m_cols)
        setCurrentCell(m_col + 1, m_row);
    else if (m_row < m_rows)
        setCurrentCell(1, m_row + 1);
}

void Grid::userClick(int col, int row)
{
    // A click on row 0 raises Click without moving the current cell.
    if (row > 0)
        setCurrentCell(col, row);
    m_events.Click(*this, col, row);
}

void Grid::userDblClick(int col, int row)
{
    setCurrentCell(col, row);
    m_events.DblClick(*this, col, row);
}

void Grid::userButton(int col, int row)
{
    setCurrentCell(col, row);
    // ButtonClick gets the cell's text as Fetch returns it.
    m_events.ButtonClick(*this, col, row, m_events.Fetch(*this, col, row));
}

void Grid::userLookup(int col, int row)
{
    setCurrentCell(col, row);
    m_events.LookupKey(*this, col, row);
}

void Grid::userToggleCheck(int col, int row)
{
    if (!userStartEdit(col, row))
        return;
    // Toggles from the fetched text and writes "True" or "False".
    const bool now = !isChecked(m_events.Fetch(*this, col, row));
    m_events.ValueChanged(*this, col, row, now ? QStringLiteral("True") : QStringLiteral("False"));
    RedrawRow(row);
}

CellLook Grid::cellLook(int col, int row)
{
    CellLook look;
    // A column setting of "2" makes a check box; FetchLayout runs afterwards and can still change
    // the look.
    if (listEntries(m_colSetting).value(col - 1).trimmed() == QLatin1String("2"))
        look.style = StyleCheck;
    m_events.FetchLayout(*this, col, row, look);
    return look;
}

} // namespace component
