#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/core/NumberFormat.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);

// The small company with the dialog's layouts and an earlier count of
// item 1002 in Hovedlager, A-02: Total 5.
class DoubleCountViewTest : public fixtures::CompanyTest {
protected:
    DoubleCountViewTest()
    {
        host::NumberFormat::setCurrent({QLatin1Char(',')});
        host::db::insertDoubleCountLayouts(us().database());
        company.execute("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
                        " values ('1002', 3, cast('06.05.2024 09:00:00' as datetime),"
                        " cast('06.05.2024 09:05:00' as datetime), 0, 5, -997, 'tester')");
        earlierId = company.scalar("select max(id) from c..leveringslinje").toInt();
    }
    ~DoubleCountViewTest() override { host::NumberFormat::setCurrent(saved); }

    host::NumberFormat saved = host::NumberFormat::current();
    qint32 earlierId = 0;
    gui::QtUi ui;
};

struct Grids {
    gui::GridView* old;
    gui::GridView* fresh;
    gui::GridView* result;
};

QString text(gui::GridView* grid, int col)
{
    return grid->model()->data(grid->model()->index(0, col - 1), Qt::DisplayRole).toString();
}

QColor background(gui::GridView* grid, int col)
{
    return grid->model()->data(grid->model()->index(0, col - 1), Qt::BackgroundRole).value<QBrush>().color();
}

// Every cell of the grid's one row has that background.
void expectBackground(gui::GridView* grid, const QColor& color, const char* what)
{
    for (int col = 1; col <= grid->model()->columnCount(); ++col)
        EXPECT_EQ(background(grid, col), color) << what << " column " << col;
}

// Runs the user once the dialog is the modal window: its first activation
// lets pending events run while it is being shown.
void whenModal(std::function<void(QWidget*)> user)
{
    QTimer::singleShot(10, [user] {
        if (QWidget* window = QApplication::activeModalWidget())
            user(window);
        else
            whenModal(user);
    });
}

TEST_F(DoubleCountViewTest, DialogShowsTheCountsInItsGridsAndTakesATypedCount)
{
    bool played = false;
    whenModal([&](QWidget* window) {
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
            EXPECT_EQ(text(grid, 1), "1002");
            EXPECT_EQ(text(grid, 3), "Hovedlager");
            EXPECT_EQ(text(grid, 4), "A-02");
            EXPECT_EQ(text(grid, 5), "-6");
        }
        EXPECT_EQ(text(g.old, 6), "5");
        EXPECT_EQ(text(g.fresh, 6), "3");
        EXPECT_EQ(text(g.result, 6), "8");
        expectBackground(g.old, Green, "earlier, merging");
        expectBackground(g.fresh, Green, "new, merging");
        expectBackground(g.result, White, "result, merging");

        QTest::mouseClick(window->findChild<QRadioButton*>("optOld"), Qt::LeftButton);
        EXPECT_EQ(text(g.result, 6), "5");
        expectBackground(g.old, Green, "earlier, keeping it");
        expectBackground(g.fresh, White, "new, keeping the earlier");

        QTest::mouseClick(window->findChild<QRadioButton*>("optManuell"), Qt::LeftButton);
        expectBackground(g.old, White, "earlier, manual");
        expectBackground(g.fresh, White, "new, manual");
        expectBackground(g.result, Green, "result, manual");
        g.result->setCurrentIndex(g.result->model()->index(0, 5));
        g.result->setFocus();
        QTest::keyClicks(g.result, "7");
        QLineEdit* editor = g.result->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(text(g.result, 6), "7");

        QPushButton* ok = window->findChild<QPushButton*>("btn_OK");
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTimer::singleShot(5000, [] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog did not close";
            window->done(0);
        }
    });

    component::DoubleCount doubleCount(ui);
    doubleCount.setUs(&us());
    EXPECT_EQ(doubleCount.Activate(earlierId, "1002", "3", "", "Hovedlager", "A-02", "2"), QVariant(true));
    EXPECT_TRUE(played);
    EXPECT_EQ(doubleCount.RAntall(), "7");
    EXPECT_EQ(doubleCount.dialog()->SelectedOption(), "manual");
    EXPECT_EQ(doubleCount.SelectedOption(), "");
    EXPECT_EQ(ui.viewOf(*doubleCount.dialog()), nullptr);
}

} // namespace
