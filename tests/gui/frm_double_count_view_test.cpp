/*
 * Drives the double-count dialog for item 1002, which already has an earlier count of 5 when a new
 * count of 3 arrives. Its three grids (earlier, new, result) each show the one line. The chosen
 * option decides which grids are green and what the result grid shows. Merging adds the counts,
 * keeping the earlier uses 5, and manual lets the user type a count, 7 here. Activate returns only
 * after the dialog closes. The component then reports the typed count, and the dialog no longer
 * has a view.
 */
#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/EarlierCount.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/ViewUser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);

using fixtures::cellBackground;
using fixtures::cellText;

// The small company with an earlier count (fixtures::addEarlierCount).
class DoubleCountViewTest : public fixtures::CompanyTest {
protected:
    fixtures::DecimalComma decimalComma;
    // Members are initialised in declaration order after the base, so the earlier count is added
    // to the fixture company before the Ui exists.
    qint32 earlierId = fixtures::addEarlierCount(company);
    gui::QtUi ui;
};

struct Grids {
    gui::GridView* old;
    gui::GridView* fresh;
    gui::GridView* result;
};

// Every cell of the grid's one row has that background.
void expectBackground(gui::GridView* grid, const QColor& color, const char* what)
{
    // Column numbers run from 1 through columnCount, the numbering the cell helpers take here.
    for (int col = 1; col <= grid->model()->columnCount(); ++col)
        EXPECT_EQ(cellBackground(grid, col), color) << what << " column " << col;
}

TEST_F(DoubleCountViewTest, DialogShowsTheCountsInItsGridsAndTakesATypedCount)
{
    bool played = false;
    fixtures::whenModal([&](QWidget* window) {
        played = true;
        EXPECT_EQ(window->windowTitle(), "Dobbeltelling");
        EXPECT_EQ(window->findChild<QLabel*>("lblOld")->text(),
                  "Eksisterende telling, talt for 06.05.2024 09:00:00 og registrert 06.05.2024 09:05:00 av tester");
        EXPECT_EQ(window->findChild<QLabel*>("lblNew")->text(), "Ny telling");
        EXPECT_TRUE(window->findChild<QRadioButton*>("optFlett")->isChecked());
        Grids g{window->findChild<gui::GridView*>("gridOld"), window->findChild<gui::GridView*>("gridNew"),
                window->findChild<gui::GridView*>("gridReturn")};
        ASSERT_TRUE(g.old && g.fresh && g.result);
        EXPECT_EQ(g.result->model()->columnCount(), 6);
        EXPECT_EQ(g.old->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Telling");
        for (gui::GridView* grid : {g.old, g.fresh, g.result}) {
            EXPECT_EQ(cellText(grid, 1), "1002");
            EXPECT_EQ(cellText(grid, 3), "Hovedlager");
            EXPECT_EQ(cellText(grid, 4), "A-02");
            EXPECT_EQ(cellText(grid, 5), "-6");
        }
        EXPECT_EQ(cellText(g.old, 6), "5");
        EXPECT_EQ(cellText(g.fresh, 6), "3");
        // Merging adds the earlier 5 and the new 3, giving 8.
        EXPECT_EQ(cellText(g.result, 6), "8");
        expectBackground(g.old, Green, "earlier, merging");
        expectBackground(g.fresh, Green, "new, merging");
        expectBackground(g.result, White, "result, merging");

        QTest::mouseClick(window->findChild<QRadioButton*>("optOld"), Qt::LeftButton);
        // Keeping the earlier count shows 5 and turns the new grid white.
        EXPECT_EQ(cellText(g.result, 6), "5");
        expectBackground(g.old, Green, "earlier, keeping it");
        expectBackground(g.fresh, White, "new, keeping the earlier");

        QTest::mouseClick(window->findChild<QRadioButton*>("optManuell"), Qt::LeftButton);
        expectBackground(g.old, White, "earlier, manual");
        expectBackground(g.fresh, White, "new, manual");
        expectBackground(g.result, Green, "result, manual");
        // Model column 5 is the sixth column, the count column. It is made current so the typed
        // key starts editing there.
        g.result->setCurrentIndex(g.result->model()->index(0, 5));
        g.result->setFocus();
        QTest::keyClicks(g.result, "7");
        QLineEdit* editor = g.result->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cellText(g.result, 6), "7");

        QPushButton* ok = window->findChild<QPushButton*>("btn_OK");
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    fixtures::failIfDialogStaysOpen();

    component::DoubleCount doubleCount(ui);
    doubleCount.setUs(&us());
    // The arguments carry the earlier count's id, the item, the new count "3", the storage and the
    // location.
    EXPECT_EQ(doubleCount.Activate(earlierId, "1002", "3", "", "Hovedlager", "A-02", "2"), QVariant(true));
    EXPECT_TRUE(played);
    EXPECT_EQ(doubleCount.RAntall(), "7");
    EXPECT_EQ(doubleCount.dialog()->SelectedOption(), "manual");
    // The dialog reports "manual" while the component's own SelectedOption stays empty.
    EXPECT_EQ(doubleCount.SelectedOption(), "");
    EXPECT_EQ(ui.viewOf(*doubleCount.dialog()), nullptr);
}

} // namespace
