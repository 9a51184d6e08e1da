/*
 * Drives a shown GridView over a three-by-three sheet with real key and mouse events and checks
 * the order of the events the grid raises to its form. RecordingForm keeps the cells per column,
 * refuses editing in the button column, uppercases accepted text, can refuse all text through
 * refuseText, and logs every callback. take() returns the log joined with "; " and empties it.
 * Each test moves the current cell, clears the log, acts, then compares the log and the stored
 * cells.
 */
#include "gui/GridModel.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include "tests/fixtures/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using component::Grid;

// A small sheet: column 1 has a button, column 2 is editable text, column 3
// a check box; every event is written down.
struct RecordingForm : component::GridEvents {
    QStringList cells[3] = {{"A", "B", "C"}, {"x", "y", "z"}, {"0", "1", "0"}};
    QStringList events;
    bool refuseText = false;

    // Columns and rows are 1-based, so cell (2, 3) is cells[1][2]. value() gives an empty string
    // past the end, such as for header row 0.
    QString Fetch(Grid&, int col, int row) override { return cells[col - 1].value(row - 1); }
    void FetchLayout(Grid&, int col, int, component::CellLook& look) override
    {
        look.style = col == 1 ? component::StyleButton : col == 3 ? component::StyleCheck : component::StylePlain;
    }
    void StartEdit(Grid&, int col, int row, bool& cancel) override
    {
        // Only column 1 is refused, so F2 on the button column opens no editor.
        cancel = col == 1;
        events << QStringLiteral("start %1,%2%3").arg(col).arg(row).arg(cancel ? " refused" : "");
    }
    void CheckEdit(Grid&, int col, int row, QString& text, bool& cancel) override
    {
        cancel = refuseText;
        events << QStringLiteral("check %1,%2 %3").arg(col).arg(row).arg(text);
        // A refused check stores nothing, which is why row 1 of column 2 keeps x in
        // RefusedEditsAndEscapeLeaveTheCell.
        if (!cancel)
            cells[col - 1][row - 1] = text.toUpper();
    }
    void ValueChanged(Grid&, int col, int row, const QString& text) override
    {
        events << QStringLiteral("value %1,%2 %3").arg(col).arg(row).arg(text);
    }
    void ButtonClick(Grid&, int col, int row, const QString& text) override
    {
        events << QStringLiteral("button %1,%2 %3").arg(col).arg(row).arg(text);
    }
    void JumpKey(Grid&, int col, int row, int key, bool& handled) override
    {
        events << QStringLiteral("jump %1,%2 %3").arg(col).arg(row).arg(key);
        // Only Escape, logged as 27, is marked handled; Return is logged as 13.
        handled = key == component::KeyEscape;
    }
    void Click(Grid&, int col, int row) override { events << QStringLiteral("click %1,%2").arg(col).arg(row); }
    void DblClick(Grid&, int col, int row) override { events << QStringLiteral("dblclick %1,%2").arg(col).arg(row); }
    void SelChange(Grid&, int col, int row) override { events << QStringLiteral("sel %1,%2").arg(col).arg(row); }
    void LookupKey(Grid&, int col, int row) override { events << QStringLiteral("lookup %1,%2").arg(col).arg(row); }
    QString take()
    {
        const QString all = events.join(QStringLiteral("; "));
        events.clear();
        return all;
    }
};

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setCols(3);
        grid.setRows(3);
        grid.setTitle("Vare,Tekst,Valgt,");
        view = grid.createView(nullptr);
        view->resize(400, 200);
        view->show();
        // Building the grid and view raises events, and clearing them here makes each test's log
        // start from its own actions.
        form.take();
    }
    // Turns 1-based grid coordinates into the viewport point at the middle of that cell.
    QPoint centre(int col, int row) const { return view->visualRect(grid.model().index(row - 1, col - 1)).center(); }
    // The open edit; closed ones may linger until deleted.
    QLineEdit* editor() const
    {
        for (QLineEdit* line : view->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }

    RecordingForm form;
    gui::QtGrid grid{form};
    gui::GridView* view = nullptr;
};

TEST_F(GridViewTest, TypingOpensAnEditThatEnterChecksAndMovesOn)
{
    grid.setCurrentCell(2, 2);
    form.take();
    QTest::keyClicks(view, "q"); // typing replaces the cell's text
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), "rs");
    QTest::keyClick(editor(), Qt::Key_Return);
    // Typing q opens the editor with q in place of the old text, so the check sees qrs. Enter
    // checks the text, reports the value, offers Return (13) to JumpKey and then moves right to
    // column 3.
    EXPECT_EQ(form.take(), "start 2,2; check 2,2 qrs; value 2,2 qrs; jump 2,2 13; sel 3,2");
    // The form stored the text uppercased, and the model reads it back through Fetch.
    EXPECT_EQ(grid.model().data(grid.model().index(1, 1), Qt::DisplayRole).toString(), "QRS");
    EXPECT_EQ(grid.Col(), 3);
}

TEST_F(GridViewTest, RefusedEditsAndEscapeLeaveTheCell)
{
    grid.setCurrentCell(1, 1);
    form.take();
    QTest::keyClick(view, Qt::Key_F2);
    // StartEdit refused column 1, so no editor is open.
    EXPECT_EQ(editor(), nullptr);
    grid.setCurrentCell(2, 2);
    QTest::keyClick(view, Qt::Key_F2); // F2 goes on from the end of the text
    QTest::keyClicks(editor(), "2");
    QTest::keyClick(editor(), Qt::Key_Tab);

    grid.setCurrentCell(2, 1);
    form.refuseText = true;
    grid.EditCell(2, 1);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), "!");
    // After the refused check, Tab raises no sel event, and the keyboard stays in cell 2,1.
    QTest::keyClick(editor(), Qt::Key_Tab);
    form.refuseText = false;
    grid.EditCell(2, 3);
    // Escape in the editor closes it without a check. The second Escape reaches the grid, which
    // passes it to JumpKey as 27.
    QTest::keyClick(editor(), Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(form.take(), "start 1,1 refused; sel 2,2; start 2,2; check 2,2 y2; value 2,2 y2; sel 3,2; "
              "sel 2,1; start 2,1; check 2,1 !; sel 2,3; start 2,3; jump 2,3 27"); // refused: no move on
    EXPECT_EQ(form.cells[1].join(","), "x,Y2,z");
}

TEST_F(GridViewTest, MouseAndKeysRaiseTheirEvents)
{
    const QRect first = view->visualRect(grid.model().index(1, 0));
    // A click near the right edge of the button cell raises sel and button, but no click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 3, first.center().y()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(2, 3));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre(2, 3));
    QTest::keyClick(view, Qt::Key_F4);
    // A header click is reported with row 0.
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    grid.setCurrentCell(3, 1);
    // Space on a check cell starts an edit and reports the toggled value as True, since the cell
    // held 0.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(form.take(), "sel 1,2; button 1,2 B; sel 2,3; click 2,3; dblclick 2,3; lookup 2,3; click 2,0; "
                           "sel 3,1; start 3,1; value 3,1 True");
}

TEST_F(GridViewTest, CellRectIsOnTheScreenAndWidthsAreShares)
{
    grid.setColWidths("10,20,70,");
    view->resize(400, 200);
    QTest::qWait(0);
    const int width = view->viewport()->width();
    // The widths 10,20,70 are shares of the viewport, so column 3 takes about 70 percent of its
    // width.
    EXPECT_NEAR(view->columnWidth(2), width * 0.7, 2);
    // CellRect gives global screen coordinates, not viewport ones.
    EXPECT_EQ(grid.CellRect(2, 2).topLeft(), view->viewport()->mapToGlobal(view->visualRect(grid.model().index(1, 1)).topLeft()));
    grid.setTitle("");
    EXPECT_TRUE(view->horizontalHeader()->isHidden());
}

} // namespace
