/*
 * Checks gui::GridModel, the Qt item model behind QtGrid, against a form that computes each cell
 * from its place and counts its Fetch calls. The grid's 1-based columns and rows map to 0-based
 * model indexes. Every role the model answers (text, colours, check state, alignment) comes from
 * the form's Fetch and FetchLayout or from the grid's column settings. QAbstractItemModelTester
 * watches the model through every shape change, and a view test shows that painting asks only for
 * the cells on screen.
 */
#include "gui/GridModel.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QScrollBar>
#include "tests/fixtures/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using component::CellLook;
using component::Grid;

// A form that makes its cells up from their place and counts what it is asked.
struct CountingForm : component::GridEvents {
    int fetches = 0;
    QString Fetch(Grid&, int col, int row) override
    {
        ++fetches;
        // Column 3 gives "1" on odd rows and "0" on even ones, so model row 0 of that column reads
        // checked and row 1 unchecked. Other cells read as r<row>c<col>; for example, model index
        // (3, 1) is r4c2.
        return col == 3 ? (row % 2 ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("r%1c%2").arg(row).arg(col);
    }
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override
    {
        if (col == 1)
            look.style = component::StyleButton;
        if (col == 3)
            look.style = component::StyleCheck;
        if (col == 2 && row % 3 == 0)
            look.foreColor = 255;
        // 14540253 is 0xDDDDDD, the grey the tests expect for the current row, and foreColor 255
        // is read back as red.
        if (row == grid.Row())
            look.backColor = 14540253;
    }
};

class GridModelTest : public ::testing::Test {
protected:
    CountingForm form;
    gui::QtGrid grid{form};
    // Declared after grid so it is built on a live model. Fatal mode ends the test at the first
    // broken model rule, including during the resizes in FollowsTheGridsShapeRowByRow.
    QAbstractItemModelTester tester{&grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GridModelTest, AnswersEveryRoleFromTheForm)
{
    grid.setCols(3);
    grid.setRows(5);
    grid.setTitle("Vare,Navn,Valgt,");
    grid.setColAligns("0,3,2,");
    const gui::GridModel& model = grid.model();

    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Navn");
    EXPECT_EQ(model.data(model.index(3, 1), Qt::DisplayRole).toString(), "r4c2");
    // Model row 2 is grid row 3, which FetchLayout colours in column 2 because 3 % 3 is 0.
    EXPECT_EQ(model.data(model.index(2, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // The current row (1) is grey.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(GridModelTest, TheColumnSettingMakesCheckBoxesUnlessTheFormSaysOtherwise)
{
    grid.setCols(3);
    grid.setRows(2);
    // Column 1 is a button by the form's FetchLayout, column 2 plain, column 3 a check box.
    grid.setColSetting("2,2,1");
    const gui::GridModel& model = grid.model();
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    // FetchLayout gives column 2 no style, so the column setting alone makes the model report a
    // check state there.
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
}

TEST_F(GridModelTest, FollowsTheGridsShapeRowByRow)
{
    grid.setCols(7);
    grid.setRows(32000);
    grid.setCurrentCell(2, 31999);
    grid.setRows(100); // the current row follows the last row
    EXPECT_EQ(grid.Row(), 100);
    grid.setCols(2);
    // The current column was already 2, so shrinking the grid to two columns keeps it.
    EXPECT_EQ(grid.Col(), 2);
    grid.setRows(0);
    grid.setRows(1);
    grid.Refresh();
    grid.RedrawRow(1);
    EXPECT_EQ(grid.model().rowCount(), 1);
    EXPECT_EQ(grid.model().columnCount(), 2);
}

TEST_F(GridModelTest, AViewOf32000RowsAsksOnlyForTheCellsItShows)
{
    grid.setCols(7);
    grid.setRows(32000);
    gui::GridView* view = grid.createView(nullptr);
    view->resize(700, 400);
    form.fetches = 0;
    view->grab();
    const int firstPaint = form.fetches;
    EXPECT_GT(firstPaint, 0);
    // 7 * 40 * 2 = 560 allows two fetches for each of 40 rows of 7 columns, far below the 224000
    // cells in the grid.
    EXPECT_LT(firstPaint, 7 * 40 * 2);

    form.fetches = 0;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->grab();
    EXPECT_LT(form.fetches, 7 * 40 * 2);
    // After scrolling to the maximum, the bottom of the viewport shows rows near the end of the
    // 32000.
    EXPECT_GE(view->rowAt(view->viewport()->height() - 2), 31990);
}

} // namespace
