/*
 * Adapts the one-based logic grid to Qt's zero-based table model without storing any cells. Each
 * data or header request adds one to the row and column and asks the grid. The row and column
 * counts are the model's own copies, changed only through setShape so that views get the matching
 * begin/end notices. redrawRow, redrawAll and headerChanged emit change signals so views ask
 * again.
 */
#include "gui/GridModel.h"

#include "gui/QtGrid.h"

#include <QBrush>
#include <QFont>

namespace gui {

using component::CellLook;

GridModel::GridModel(QtGrid& grid) : m_grid(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Model index (0,0) is the grid's column 1, row 1.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid.cellText(col, row);
    case Qt::CheckStateRole: {
        // Only check-style cells report a check state; for the others the view draws no box.
        if (m_grid.cellLook(col, row).style != component::StyleCheck)
            return {};
        return component::Grid::isChecked(m_grid.cellText(col, row)) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        const CellLook look = m_grid.cellLook(col, row);
        // The default colour returns an empty variant, so the view's palette applies.
        return look.backColor == component::DefaultColor ? QVariant() : QBrush(hostColor(look.backColor));
    }
    case Qt::ForegroundRole: {
        const CellLook look = m_grid.cellLook(col, row);
        return look.foreColor == component::DefaultColor ? QVariant() : QBrush(hostColor(look.foreColor));
    }
    case Qt::FontRole: {
        if (!m_grid.cellLook(col, row).bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(m_grid.columnAlign(col)));
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // The grid's answer decides whether the model takes the edit.
    return m_grid.userCommitEdit(index.column() + 1, index.row() + 1, value.toString());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_grid.columnTitle(section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Whether a cell may really be edited is the form's answer to StartEdit.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GridModel::setShape(int rows, int cols)
{
    // Each dimension changes with its own insert or remove notice over zero-based positions.
    // Example: growing from 3 to 5 columns inserts positions 3..4, and shrinking from 5 to 2
    // removes 2..4.
    if (cols != m_cols) {
        if (cols > m_cols) {
            beginInsertColumns({}, m_cols, cols - 1);
            m_cols = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, cols, m_cols - 1);
            m_cols = cols;
            endRemoveColumns();
        }
    }
    if (rows != m_rows) {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }
}

void GridModel::redrawRow(int row)
{
    // The row is one-based. Out of range, or with no columns, nothing is emitted, since index()
    // would be invalid.
    if (row < 1 || row > m_rows || m_cols == 0)
        return;
    emit dataChanged(index(row - 1, 0), index(row - 1, m_cols - 1));
}

void GridModel::redrawAll()
{
    // An empty model sends no change, because the corner indexes would be invalid.
    if (m_rows == 0 || m_cols == 0)
        return;
    emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

void GridModel::headerChanged()
{
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

} // namespace gui
