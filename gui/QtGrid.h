#pragma once
#include "component/common/Grid.h"

#include <QColor>
#include <QPointer>
#include <memory>

class QWidget;

namespace gui {

class GridModel;
class GridView;

// A colour as the host writes it (red + 256 green + 65536 blue).
QColor hostColor(int color);
// A column alignment code of the layouts as a Qt alignment.
Qt::Alignment alignmentOf(int code);

// The grid control of the Qt program. It lives as long as its form; the
// window that shows it makes a view of it (createView), which may come and go.
class QtGrid : public component::Grid {
public:
    explicit QtGrid(component::GridEvents& events);
    ~QtGrid() override;

    static QtGrid& of(component::Grid& grid);

    GridModel& model() const { return *m_model; }
    // The widget of this grid inside the given parent; replaces an earlier one.
    GridView* createView(QWidget* parent);
    GridView* view() const;

    void Refresh() override;
    void RedrawRow(int row) override;
    void EndEdit() override;
    void EditCell(int col, int row) override;
    QRect CellRect(int col, int row) const override;
    void Print(const QString& title, const QString& subtitle) override;

protected:
    void rowsChanged(int oldRows, int newRows) override;
    void colsChanged() override;
    void headerChanged() override;
    void currentChanged(int oldCol, int oldRow) override;

private:
    std::unique_ptr<GridModel> m_model;
    QPointer<GridView> m_view;
};

} // namespace gui
