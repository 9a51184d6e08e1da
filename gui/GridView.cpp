/*
 * Shows a logic grid in a QTableView and routes every user action back to it. GridDelegate paints
 * each cell from the grid's text and look, including button, check box, plain text and the
 * current-cell frame, and it holds the line editor. GridView keeps the current cell in step both
 * ways, fits column widths to the grid's shares, and turns keys and mouse presses into the grid's
 * user calls. An editor opens only after userStartEdit agrees. Enter or Tab commit through
 * userCommitEdit, and Escape discards.
 */
#include "gui/GridView.h"

#include "gui/GridModel.h"
#include "gui/QtGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace gui {

using component::CellLook;

namespace {
// Only the keys the grid handles itself are mapped; any other key gives 0. Backtab also maps to
// Tab, so it moves right in finishEdit.
int keyCodeOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return component::KeyEnter;
    case Qt::Key_Escape: return component::KeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Qt::Key_Tab;
    default: return 0;
    }
}
} // namespace

// --- GridDelegate ---

GridDelegate::GridDelegate(QtGrid& grid, GridView& view) : QStyledItemDelegate(&view), m_grid(grid), m_view(view) {}

QRect GridDelegate::buttonRect(const QRect& cell)
{
    // The width is the cell height plus 2, at most half the cell: a 20-high cell that is 100 wide
    // gives 22, one that is 30 wide gives 15. The rectangle is inset one pixel.
    const int width = std::min(cell.height() + 2, cell.width() / 2);
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const QString text = m_grid.cellText(col, row);
    const CellLook look = m_grid.cellLook(col, row);
    const QRect cell = option.rect;
    QStyle* style = m_view.style();

    painter->save();
    painter->fillRect(cell, look.backColor == component::DefaultColor ? option.palette.color(QPalette::Base)
                                                                      : hostColor(look.backColor));
    QRect textRect = cell.adjusted(4, 0, -4, 0);
    if (look.style == component::StyleButton) {
        QStyleOptionButton button;
        button.rect = buttonRect(cell);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = option.palette;
        style->drawControl(QStyle::CE_PushButton, &button, painter, &m_view);
        // The text stops 3 pixels left of the button.
        textRect.setRight(button.rect.left() - 3);
    }
    if (look.style == component::StyleCheck) {
        QStyleOptionButton box;
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_view);
        box.rect = QRect(cell.center().x() - size / 2, cell.center().y() - size / 2, size, size);
        box.state = QStyle::State_Enabled | (component::Grid::isChecked(text) ? QStyle::State_On : QStyle::State_Off);
        box.palette = option.palette;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &m_view);
    } else {
        QFont font = option.font;
        font.setBold(look.bold);
        painter->setFont(font);
        painter->setPen(look.foreColor == component::DefaultColor ? option.palette.color(QPalette::Text)
                                                                  : hostColor(look.foreColor));
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(alignmentOf(m_grid.columnAlign(col))), shown);
    }
    // The current cell gets its own 2-pixel highlight frame, whatever its style.
    if (index == m_view.currentIndex()) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(alignmentOf(m_grid.columnAlign(index.column() + 1)));
    editor->setText(m_grid.cellText(index.column() + 1, index.row() + 1));
    // Remembered so eventFilter can tell this editor's keys apart and finishEdit can read its text
    // and cell.
    m_editor = editor;
    m_editIndex = index;
    return editor;
}

// The editor got the cell's text when it opened; a redraw of the row while
// the user types must not put it back.
void GridDelegate::setEditorData(QWidget*, const QModelIndex&) const {}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Qt's own commits, such as when the focus leaves, go through setData and so through
    // userCommitEdit.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_editor && event->type() == QEvent::KeyPress) {
        const int key = keyCodeOf(static_cast<QKeyEvent*>(event));
        if (key == component::KeyEscape) {
            // Returning true keeps Qt from handling Escape as well.
            m_view.discardEdit();
            return true;
        }
        // Enter and Tab both commit through finishEdit, which moves on only when the grid accepts.
        if (key == component::KeyEnter || key == Qt::Key_Tab) {
            m_view.finishEdit(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- GridView ---

GridView::GridView(QtGrid& grid, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_delegate(new GridDelegate(grid, *this))
{
    setModel(&grid.model());
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Double clicks are not an edit trigger; they reach the form as userDblClick.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // applyWidths always fills the viewport, so no horizontal scroll bar is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { m_grid.userClick(section + 1, 0); });
    applyHeader();
    followCurrent();
}

void GridView::applyHeader()
{
    // The header is shown only when the grid's Title is not empty.
    horizontalHeader()->setVisible(!m_grid.Title().isEmpty());
    horizontalHeader()->setSortIndicatorShown(m_grid.SortCol() > 0);
    if (m_grid.SortCol() > 0)
        horizontalHeader()->setSortIndicator(m_grid.SortCol() - 1,
                                             m_grid.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    applyWidths();
    viewport()->update();
}

void GridView::applyWidths()
{
    // resizeSection leads back here through updateGeometries; the flag stops that recursion.
    if (m_sizing)
        return;
    m_sizing = true;
    const std::vector<double> shares = m_grid.columnShares();
    const int available = viewport()->width();
    int used = 0;
    for (size_t c = 0; c < shares.size(); ++c) {
        const bool last = c + 1 == shares.size();
        // Each column gets its share of the viewport, at least 8 pixels, and the last column takes
        // the rest so rounding leaves no gap. Example: 400 px with shares 0.3/0.3/0.4 gives 120,
        // 120 and 160.
        const int width = last ? std::max(available - used, 8) : std::max(int(shares[c] * available), 8);
        if (horizontalHeader()->sectionSize(int(c)) != width)
            horizontalHeader()->resizeSection(int(c), width);
        used += width;
    }
    m_sizing = false;
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    applyWidths();
}

void GridView::followCurrent()
{
    // With no rows or columns, or a current row or column of 0, there is no cell to show.
    if (m_grid.Rows() < 1 || m_grid.Cols() < 1 || m_grid.Row() < 1 || m_grid.Col() < 1)
        return;
    const QModelIndex index = model()->index(m_grid.Row() - 1, m_grid.Col() - 1);
    if (!index.isValid() || index == currentIndex())
        return;
    // The flag keeps currentChanged from reporting this move back to the grid.
    m_following = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    m_following = false;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only moves by the user reach the grid as setCurrentCell.
    if (!m_following && current.isValid())
        m_grid.setCurrentCell(current.column() + 1, current.row() + 1);
}

int GridView::styleAt(const QModelIndex& index) const
{
    return index.isValid() ? m_grid.cellLook(index.column() + 1, index.row() + 1).style : component::StylePlain;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // AllEditTriggers: opened by EditCell, which asked StartEdit already.
    if (!index.isValid() || trigger == AllEditTriggers || !(editTriggers() & trigger))
        return QTableView::edit(index, trigger, event);
    // Check cells never open an editor; Space or a click toggles them instead.
    if (styleAt(index) == component::StyleCheck)
        return false;
    // The form may refuse the edit in StartEdit.
    if (!m_grid.userStartEdit(index.column() + 1, index.row() + 1))
        return false;
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Typing replaces the cell's text; F2 goes on from its end.
    if (trigger == EditKeyPressed)
        keepEditorText();
    return true;
}

void GridView::keepEditorText()
{
    if (auto* line = qobject_cast<QLineEdit*>(m_delegate->editor())) {
        line->deselect();
        // Moves the cursor to the end without selecting, after typing-triggered selection was
        // cleared.
        line->end(false);
    }
}

void GridView::openEditor(int col, int row)
{
    const QModelIndex index = model()->index(row - 1, col - 1);
    if (!index.isValid())
        return;
    // Makes the grid's current cell the view's current one, then opens with AllEditTriggers, which
    // edit() passes on without asking StartEdit again.
    followCurrent();
    QTableView::edit(index, AllEditTriggers, nullptr);
}

void GridView::discardEdit()
{
    if (QWidget* editor = m_delegate->editor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void GridView::finishEdit(int key)
{
    QWidget* editor = m_delegate->editor();
    const QModelIndex index = m_delegate->editIndex();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !index.isValid())
        return;
    // The text and cell are read before closeEditor, which releases the editor.
    const QString text = line->text();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // Close first: a message box the form shows while checking must not
    // find the edit still open.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A refused edit keeps the keyboard in its cell.
    if (!m_grid.userCommitEdit(col, row, text))
        return;
    // Enter goes to the grid as a key, and the grid decides where to move. Tab moves one column
    // right and stays in the last column.
    if (key == component::KeyEnter)
        m_grid.userKey(component::KeyEnter);
    else if (col < m_grid.Cols())
        m_grid.setCurrentCell(col + 1, row);
}

QRect GridView::cellRectOnScreen(int col, int row) const
{
    // visualRect is in viewport coordinates, so its top-left corner is mapped to the screen.
    const QRect cell = visualRect(model()->index(row - 1, col - 1));
    return QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int col = current.column() + 1;
    const int row = current.row() + 1;
    const int key = keyCodeOf(event);
    // Enter and Escape always go to the grid, even with no valid current cell, and never reach the
    // table's own key handling.
    if (key == component::KeyEnter || key == component::KeyEscape) {
        m_grid.userKey(key);
        event->accept();
        return;
    }
    if (current.isValid()) {
        if (event->key() == Qt::Key_F4) {
            m_grid.userLookup(col, row);
            return;
        }
        if (event->key() == Qt::Key_Space && styleAt(current) == component::StyleCheck) {
            m_grid.userToggleCheck(col, row);
            return;
        }
        // Alt+Down on a button cell presses its button, as a mouse click on it would.
        if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) &&
            styleAt(current) == component::StyleButton) {
            m_grid.userButton(col, row);
            return;
        }
    }
    // Other keys, such as arrows and typing that starts an edit, keep the table's usual handling.
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressed = QModelIndex();
    if (index.isValid() && event->button() == Qt::LeftButton) {
        // A press inside a button cell's button presses it at once and is consumed, so it neither
        // selects the cell nor counts as a click.
        if (styleAt(index) == component::StyleButton &&
            GridDelegate::buttonRect(visualRect(index)).contains(event->position().toPoint())) {
            m_grid.userButton(index.column() + 1, index.row() + 1);
            event->accept();
            return;
        }
        m_pressed = index;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click is a press and a release on the same cell that does not end a double click.
    const bool click = index.isValid() && index == m_pressed && !m_afterDoubleClick;
    m_pressed = QModelIndex();
    m_afterDoubleClick = false;
    // Reported after the base handler, so the clicked cell is already current.
    if (click)
        m_grid.userClick(index.column() + 1, index.row() + 1);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Double clicks off a cell or with another button are dropped and not passed to the base
    // handler.
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // The release that ends a double click is no second click.
    m_afterDoubleClick = true;
    m_grid.userDblClick(index.column() + 1, index.row() + 1);
}

} // namespace gui
