#pragma once
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace gui {

class QtGrid;
class GridView;

// Draws each cell from one Fetch and one FetchLayout: background, text,
// the button of a style 1 cell and the check box of a style 2 cell. No
// widgets per row, so a sheet of 32,000 lines costs only its visible cells.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(QtGrid& grid, GridView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    static QRect buttonRect(const QRect& cell);

    QWidget* editor() const { return m_editor; }
    QModelIndex editIndex() const { return m_editIndex; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QtGrid& m_grid;
    GridView& m_view;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editIndex;
};

// The Qt face of a grid: a table view over the grid's model that hands the
// user's actions to the grid (and so to the form's events).
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(QtGrid& grid, QWidget* parent);

    QtGrid& grid() const { return m_grid; }

    // Header visibility, titles and the columns' shares of the width.
    void applyHeader();
    // Makes the grid's current cell the view's, without raising events.
    void followCurrent();
    void openEditor(int col, int row);
    void discardEdit();
    // The editor was left with Enter or Tab: take its text, then move on;
    // a text the form refused keeps the keyboard in its cell.
    void finishEdit(int key);
    QRect cellRectOnScreen(int col, int row) const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;

private:
    void applyWidths();
    void keepEditorText();
    int styleAt(const QModelIndex& index) const;

    QtGrid& m_grid;
    GridDelegate* m_delegate;
    QPersistentModelIndex m_pressed;
    bool m_following = false;
    bool m_sizing = false;
    bool m_afterDoubleClick = false;
};

} // namespace gui
