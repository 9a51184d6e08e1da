/*
 * Connects the host grid component to Qt. A GridModel, owned for the grid's life, mirrors the
 * grid's shape and is told which rows to redraw. An optional GridView, tracked through a QPointer,
 * is updated when it exists. The host's overrides forward to the model and the view, and each view
 * call is skipped when no view is alive.
 */
#include "gui/QtGrid.h"

#include "gui/GridModel.h"
#include "gui/GridPrinter.h"
#include "gui/GridView.h"

#include <stdexcept>

namespace gui {

// The low byte is red; for example, 255 + 256 × 128 gives red 255, green 128 and blue 0.
QColor hostColor(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 1:
    // Codes 1 and 3 both align right; any other unknown code falls back to left.
    case 3: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QtGrid::QtGrid(component::GridEvents& events) : Grid(events), m_model(std::make_unique<GridModel>(*this))
{
    m_model->setShape(Rows(), Cols());
}

QtGrid::~QtGrid() { delete m_view.data(); }

QtGrid& QtGrid::of(component::Grid& grid)
{
    auto* qt = dynamic_cast<QtGrid*>(&grid);
    if (!qt)
        throw std::logic_error("not a Qt grid");
    return *qt;
}

GridView* QtGrid::createView(QWidget* parent)
{
    // The previous view is deleted first, so only one view shows this grid at a time.
    delete m_view.data();
    m_view = new GridView(*this, parent);
    return m_view;
}

GridView* QtGrid::view() const { return m_view.data(); }

void QtGrid::Refresh() { m_model->redrawAll(); }

void QtGrid::RedrawRow(int row) { m_model->redrawRow(row); }

void QtGrid::EndEdit()
{
    if (m_view)
        m_view->discardEdit();
}

void QtGrid::EditCell(int col, int row)
{
    // The editor opens only when the grid accepts the start of the edit and a view exists to show
    // it.
    if (!userStartEdit(col, row) || !m_view)
        return;
    m_view->openEditor(col, row);
}

QRect QtGrid::CellRect(int col, int row) const
{
    if (!m_view)
        return {};
    return m_view->cellRectOnScreen(col, row);
}

void QtGrid::Print(const QString& title, const QString& subtitle) { printGrid(*this, title, subtitle, m_view); }

// Only the new row count matters, because the model takes the whole shape again.
void QtGrid::rowsChanged(int, int newRows) { m_model->setShape(newRows, Cols()); }

void QtGrid::colsChanged()
{
    m_model->setShape(Rows(), Cols());
    if (m_view)
        m_view->applyHeader();
}

void QtGrid::headerChanged()
{
    m_model->headerChanged();
    if (m_view)
        m_view->applyHeader();
}

void QtGrid::currentChanged(int, int oldRow)
{
    // The form colours the current row: both rows are drawn again.
    m_model->redrawRow(oldRow);
    m_model->redrawRow(Row());
    if (m_view)
        m_view->followCurrent();
}

} // namespace gui
