#pragma once
#include <QAbstractTableModel>

namespace gui {

class QtGrid;

// The table model over a form's grid: it copies nothing. Every text and look
// is asked of the form (Fetch, FetchLayout) when a view wants that cell.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QtGrid& grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Called by the grid when its shape changes or cells are to be drawn again.
    void setShape(int rows, int cols);
    void redrawRow(int row);
    void redrawAll();
    void headerChanged();

private:
    QtGrid& m_grid;
    int m_rows = 0;
    int m_cols = 0;
};

} // namespace gui
