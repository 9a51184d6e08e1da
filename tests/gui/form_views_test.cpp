/*
 * Exercises the Qt views behind simple forms: the pick list, the progress window with its balloon
 * tip, the message box, the shell-execute and screen queries, and the lifetime rules between QtUi
 * and its views. Modal windows are driven by whileModal. It schedules the test's user actions on
 * the event loop that the modal window starts and closes any window still open after five seconds.
 * Each test opens a form through QtUi and then checks both the form's result fields and whether
 * its view is gone.
 */
#include "component/common/frmBuzy.h"
#include "component/common/frmSelect.h"
#include "gui/BalloonTip.h"
#include "gui/FormView.h"
#include "gui/GridModel.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/QtUi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include "tests/fixtures/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using component::frmSelect;
using host::text::TextTable;

// The table has three rows, numbered 1 to 3, with the row number in column 1 and the name "A-01"
// to "A-03" in column 2. Column 2 is the text the list shows.
TextTable locations()
{
    TextTable table;
    const char* names[] = {"A-01", "A-02", "A-03"};
    for (int r = 1; r <= 3; ++r) {
        table.SetTextArray(1, r, QString::number(r));
        table.SetTextArray(2, r, QString::fromLatin1(names[r - 1]));
    }
    return table;
}

// Plays the user in the modal window that opens next; a window still open
// after five seconds is closed and the test fails.
void whileModal(std::function<void(QWidget* window)> user)
{
    // A zero timer fires only after the modal window's own event loop is running, so
    // activeModalWidget is the window that has just opened.
    QTimer::singleShot(0, [user] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        user(window);
    });
    // The watchdog ends a stuck nested event loop so the test can finish. Besides closing the
    // window, done(0) leaves the dialog's exec.
    QTimer::singleShot(5000, [] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the modal window did not close";
            window->close();
            static_cast<QDialog*>(window)->done(0);
        }
    });
}

class FormViewsTest : public ::testing::Test {
protected:
    gui::QtUi ui;
};

TEST_F(FormViewsTest, PopUpListTakesATypedNewText)
{
    frmSelect select(ui);
    select.setData(locations());
    select.AllowNew(true);
    select.move(1500, 1500);
    whileModal([&](QWidget* window) {
        auto* list = window->findChild<gui::GridView*>();
        ASSERT_NE(list, nullptr);
        const QAbstractItemModel* model = list->model();
        // AllowNew puts a "<new>" row above the three locations, so there are 4 rows and "A-03"
        // moves to row 3.
        EXPECT_EQ(model->rowCount(), 4);
        EXPECT_EQ(model->data(model->index(0, 0)).toString(), "<new>");
        EXPECT_EQ(model->data(model->index(3, 0)).toString(), "A-03");
        EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 255));
        // The form's position is given in twips and the view's in pixels. If a pixel were 15
        // twips, 1500 would place the window at 100, 100.
        EXPECT_EQ(window->pos(), QPoint(1500 / gui::FormView::twipsPerPixelX(), 1500 / gui::FormView::twipsPerPixelY()));
        QTest::keyClick(list, Qt::Key_Return); // on "<new>": opens its edit
        auto* editor = list->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "B-17"); // replaces "<new>"
        QTest::keyClick(editor, Qt::Key_Return);
    });
    ui.showModal(select, nullptr);
    // A typed new entry gives Result −1 with the text in both StringResult and szRet. Once the
    // modal is closed, the form no longer has a view.
    EXPECT_EQ(select.Result(), -1);
    EXPECT_EQ(select.StringResult(), "B-17");
    EXPECT_EQ(select.szRet, "B-17");
    EXPECT_EQ(ui.viewOf(select), nullptr);
}

TEST_F(FormViewsTest, PopUpListClosedWithEscapeOrTakenWithDoubleClick)
{
    frmSelect escaped(ui);
    escaped.setData(locations());
    escaped.AllowNew(true);
    whileModal([](QWidget* window) { QTest::keyClick(window->findChild<gui::GridView*>(), Qt::Key_Escape); });
    ui.showModal(escaped, nullptr);
    // Escape also gives −1, but with an empty text, which tells a cancel apart from a typed new
    // entry.
    EXPECT_EQ(escaped.Result(), -1);
    EXPECT_EQ(escaped.StringResult(), "");
    EXPECT_EQ(escaped.szRet, "");

    frmSelect taken(ui);
    taken.setData(locations());
    whileModal([](QWidget* window) {
        auto* list = window->findChild<gui::GridView*>();
        // Without AllowNew there is no "<new>" row, so model row 1 is "A-02", and double-clicking
        // it gives Result 2.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    });
    ui.showModal(taken, nullptr);
    EXPECT_EQ(taken.Result(), 2);
    EXPECT_EQ(taken.StringResult(), "A-02");
}

TEST_F(FormViewsTest, ProgressWindowShowsItsBarAndGoesWithItsForm)
{
    auto buzy = std::make_unique<component::frmBuzy>(ui);
    buzy->setCaption("Lagrer varetelling");
    buzy->Show(nullptr);
    // A QPointer turns null when its target is deleted, which lets the test see the view go.
    QPointer<gui::FormView> view = ui.viewOf(*buzy);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "Lagrer varetelling");
    // A long explanation is read whole in the window, not only in its cut title.
    const QString waiting = "Venter på at lagring av ordre/faktura blir ferdig før varetellingen lagres videre";
    buzy->setCaption(waiting);
    EXPECT_EQ(view->findChild<QLabel*>("explanation")->text(), waiting);
    auto* bar = view->findChild<QProgressBar*>();
    buzy->setPercent(0);
    EXPECT_EQ(bar->value(), 0);
    buzy->setPercent(100);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(view->windowFlags() & Qt::WindowCloseButtonHint);

    buzy->setBallonTips("Prosesserer filen, vennligst vent...");
    ASSERT_NE(gui::BalloonTip::current(), nullptr);
    EXPECT_EQ(gui::BalloonTip::current()->findChild<QLabel*>("text")->text(), "Prosesserer filen, vennligst vent...");

    buzy->Hide();
    EXPECT_FALSE(view->isVisible());
    buzy.reset();
    // The view is removed by a deferred delete. Flushing those events makes the deletion happen
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST_F(FormViewsTest, MessageBoxShowsIconButtonsAndLineBreaks)
{
    whileModal([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Lagre endringer?");
        EXPECT_EQ(box->text(), "Vil du lagre\nendringene?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->button(QMessageBox::No)->click();
    });
    // The "\r" in the form's text becomes a "\n" in the box.
    EXPECT_EQ(ui.MsgBox("Vil du lagre\rendringene?", component::MsgButtons::YesNoCancel, component::MsgIcon::Question,
                        "Lagre endringer?"),
              component::MsgAnswer::No);
}

TEST_F(FormViewsTest, MissingFilesAreTheShellsErrorTwo)
{
    // A missing file and an empty path both map to ShellFileNotFound.
    EXPECT_EQ(ui.shellExecute("open", "/finnes/ikke/logg.txt"), component::ShellFileNotFound);
    EXPECT_EQ(ui.shellExecute("open", ""), component::ShellFileNotFound);
    const component::ScreenInfo screen = ui.screen();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.twipsPerPixelX, 0);
}

} // namespace

namespace {

TEST(QtUiLifetime, AViewThatOutlivesItsUiGoesQuietly)
{
    auto ui = std::make_unique<gui::QtUi>();
    auto buzy = std::make_unique<component::frmBuzy>(*ui);
    buzy->Show(nullptr);
    QPointer<gui::FormView> view = ui->viewOf(*buzy);
    ASSERT_TRUE(view);
    // The Ui goes first and the view is deleted by hand afterwards. The test passes when this
    // order neither crashes nor leaves the pointer set.
    ui.reset();
    delete view.data();
    EXPECT_TRUE(view.isNull());
}

// While a view is being destroyed it is a plain QWidget: the Ui must not
// hand it out, nor read it, as a FormView (a child going with it asks).
TEST(QtUiLifetime, AViewBeingDestroyedIsNoLongerItsFormsView)
{
    gui::QtUi ui;
    component::frmBuzy buzy(ui);
    buzy.Show(nullptr);
    gui::FormView* view = ui.viewOf(buzy);
    ASSERT_NE(view, nullptr);
    // The child's destroyed signal is emitted while the view is being torn down, and asks the Ui
    // for the form's view at that moment.
    auto* child = new QWidget(view);
    int asked = 0;
    const auto ask = [&] {
        ++asked;
        EXPECT_EQ(ui.viewOf(buzy), nullptr);
    };
    QObject::connect(child, &QObject::destroyed, ask);
    QObject::connect(view, &QObject::destroyed, ask);
    delete view;
    // Two calls show that both the child's signal and the view's own signal reached ask, and each
    // saw no view.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ui.viewOf(buzy), nullptr);
}

} // namespace
