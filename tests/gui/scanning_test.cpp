#include "component/entry/StorageCount.h"
#include "component/sheet/frmCount.h"
#include "gui/BalloonTip.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "gui/QuestionKeys.h"
#include "gui/RegisterGuiObjects.h"
#include "host/core/NumberFormat.h"
#include "host/db/DemoCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/EarlierCount.h"
#include "tests/fixtures/TestFolders.h"
#include "tests/fixtures/ViewUser.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

namespace {

using fixtures::cellText;

// Host layout of the sheet: item 1, name 2, storage 3, location 4, unit 5,
// amount 6, count 7, difference 8.
constexpr int CountCol = 7;

// The count sheet's real window on the small company, worked as at a
// counting desk: keys typed where the keyboard is, a scanner typing a code
// and Enter in one burst.
class Scanning : public fixtures::CompanyTest {
protected:
    Scanning()
    {
        host::db::insertCountLayouts(us().database());
        gui::registerGuiObjects(us(), ui);
    }
    ~Scanning() override
    {
        // What was counted here is not to be saved: closing asks nothing.
        if (entry && entry->TheForm())
            sheet().setDirty(false);
        entry.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    gui::FormView& open()
    {
        entry = std::make_unique<component::StorageCount>(ui);
        entry->setUs(&us());
        EXPECT_TRUE(entry->Activate());
        gui::FormView* view = ui.viewOf(*entry->TheForm());
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return *view;
    }
    // The window as the user works it: in front, the keyboard where it was put.
    gui::FormView& openActive()
    {
        gui::FormView& view = open();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        return view;
    }
    component::frmCount& sheet() { return *entry->TheForm(); }
    gui::GridView* grid(gui::FormView& view) { return view.findChild<gui::GridView*>("lcReg"); }
    QString line(int row, const char* key) { return sheet().lines().cell(row, sheet().lines().column(key)); }
    QString current() { return QStringLiteral("%1,%2").arg(sheet().lcReg().Col()).arg(sheet().lcReg().Row()); }

    // Keys as a scanner or a hand types them, each where the keyboard is then.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    static void scan(const QString& code)
    {
        type(code);
        enter();
    }
    // A held scan is typed into the sheet once its question's caller is done.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    // A window just shown takes the keyboard once the window system made it active.
    static bool hasKeyboard(QWidget* window)
    {
        return waitFor([window] { return QApplication::activeWindow() == window; });
    }

    // The item counted on line 1 at a position typed by hand: item, storage, location.
    void typeLine(const QString& item, const QString& storage, const QString& location)
    {
        scan(item);
        scan(storage);
        scan(location);
        enter(); // the company has packages: the unit is passed, kept as the item's
        ASSERT_EQ(current(), QStringLiteral("%1,1").arg(CountCol)) << "the keyboard is at the count";
    }

    fixtures::SettingsFolder m_settings;
    fixtures::DecimalComma decimalComma;
    gui::QtUi ui;
    std::unique_ptr<component::StorageCount> entry;
};

TEST_F(Scanning, AScanIntoTheDoubleCountQuestionIsNoAnswerAndGoesToTheNextLine)
{
    // 1002 is counted in cartons of 12; an earlier count of 5 pieces stands
    // at Hovedlager, A-02 today.
    fixtures::addEarlierCount(company);
    gui::FormView& view = openActive();
    typeLine("1002", "Hovedlager", "A-02");

    bool asked = false;
    fixtures::whenModal([&](QWidget* dialog) {
        asked = true;
        ASSERT_TRUE(hasKeyboard(dialog));
        auto* gridNew = dialog->findChild<gui::GridView*>("gridNew");
        ASSERT_NE(gridNew, nullptr);
        // The counts in the line's unit: 2 cartons, the earlier 5 pieces as cartons.
        EXPECT_EQ(gridNew->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Telling (KRT)");
        EXPECT_EQ(cellText(gridNew, 6), "2");
        EXPECT_EQ(cellText(dialog->findChild<gui::GridView*>("gridOld"), 6), "0,4167");

        // The next item is scanned while the question is open: no answer.
        scan("1001");
        QTest::qWait(50);
        EXPECT_TRUE(dialog->isVisible()) << "Enter of the scan answered the double count";
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("optFlett")->isChecked());
        // Enter alone is no answer either; Alt and the letter, then a click, are.
        enter();
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(waitFor([&] { return dialog->findChild<QRadioButton*>("optNy")->isChecked(); }));
        QTest::mouseClick(dialog->findChild<QPushButton*>("btn_OK"), Qt::LeftButton);
    });
    fixtures::failIfDialogStaysOpen();
    scan("2");
    EXPECT_TRUE(asked);
    EXPECT_EQ(line(1, "count"), host::Amount::fromUnits(24).toString()) << "2 cartons kept as the new count";

    // The scan lands in the next line's item cell, as if typed after the question.
    ASSERT_TRUE(waitFor([&] { return line(2, "ident") == "1001"; })) << line(2, "ident").toStdString();
    EXPECT_EQ(line(2, "itemname"), "Kaffe filtermalt 250 g");
    EXPECT_EQ(current(), "3,2") << "on to the storage of the scanned item";
    EXPECT_EQ(view.focusWidget(), grid(view));
}

TEST_F(Scanning, AMessageIsAnsweredByAPersonsEnterNotByTheEndOfAScan)
{
    openActive();
    fixtures::whenModal([&](QWidget* box) {
        ASSERT_TRUE(hasKeyboard(box));
        scan("2001");
        QTest::qWait(50);
        EXPECT_TRUE(box->isVisible()) << "Enter of the scan answered the message";
        enter();
    });
    fixtures::failIfDialogStaysOpen();
    EXPECT_EQ(ui.MsgBox("Endinger lagret.", component::MsgButtons::OK, component::MsgIcon::Information, "Lagertelling"),
              component::MsgAnswer::OK);
    // The scan goes to the sheet's empty line.
    ASSERT_TRUE(waitFor([&] { return line(1, "ident") == "2001"; }));
}

TEST_F(Scanning, AScanIntoARefusalIsToldAndTheKeyboardStaysInTheRefusedCell)
{
    gui::FormView& view = openActive();
    typeLine("1001", "Hovedlager", "A-01");
    scan("4");
    ASSERT_EQ(line(1, "count"), host::Amount::fromUnits(4).toString());
    const QString countShown = cellText(grid(view), CountCol);
    const QString differShown = cellText(grid(view), CountCol + 1);
    sheet().lcReg().setCurrentCell(CountCol, 1);

    QString refusal;
    fixtures::whenModal([&](QWidget* box) {
        refusal = qobject_cast<QMessageBox*>(box)->text();
        ASSERT_TRUE(hasKeyboard(box));
        scan("2001");
        QTest::qWait(50);
        EXPECT_TRUE(box->isVisible()) << "Enter of the scan answered the refusal";
        QTest::mouseClick(qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok), Qt::LeftButton);
    });
    fixtures::failIfDialogStaysOpen();
    scan("abc");
    EXPECT_FALSE(refusal.isEmpty());

    // The refused line shows what it showed, the keyboard in its count.
    EXPECT_EQ(current(), QStringLiteral("%1,1").arg(CountCol));
    EXPECT_EQ(view.focusWidget(), grid(view));
    EXPECT_EQ(line(1, "count"), host::Amount::fromUnits(4).toString());
    EXPECT_EQ(cellText(grid(view), CountCol), countShown);
    EXPECT_EQ(cellText(grid(view), CountCol + 1), differShown);

    // The scan was not put in the count: the user is told it was not taken.
    ASSERT_TRUE(waitFor([] { return gui::BalloonTip::current() != nullptr; }));
    EXPECT_EQ(gui::BalloonTip::current()->findChild<QLabel*>("text")->text(), gui::QuestionKeys::notTakenText("2001"));
    EXPECT_EQ(line(1, "count"), host::Amount::fromUnits(4).toString());
    EXPECT_EQ(sheet().lines().RowCount(), 1);

    // The count typed again is taken.
    scan("5");
    EXPECT_EQ(line(1, "count"), host::Amount::fromUnits(5).toString());
}

TEST_F(Scanning, AfterACancelledItemSearchTheNextScanGoesToTheSameLine)
{
    gui::FormView& view = openActive();
    bool searched = false;
    fixtures::whenModal([&](QWidget* search) {
        searched = true;
        QTest::keyClick(search, Qt::Key_Escape);
    });
    fixtures::failIfDialogStaysOpen();
    scan("999999");
    EXPECT_TRUE(searched);
    EXPECT_EQ(current(), "1,1");
    EXPECT_EQ(sheet().lcReg().Rows(), 1) << "no second empty line";
    ASSERT_TRUE(hasKeyboard(&view));
    EXPECT_EQ(view.focusWidget(), grid(view));

    scan("1001");
    EXPECT_EQ(line(1, "ident"), "1001");
    EXPECT_EQ(current(), "3,1");
    EXPECT_EQ(sheet().lcReg().Rows(), 2);
}

TEST_F(Scanning, ThePackageNoticeIsInTheStatusBarAndTheFirstScanGoesToTheSheet)
{
    // The small company has item packages (1002 on pallets).
    gui::FormView& view = open();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<QMessageBox*>(window)) << "a notice box over the sheet";
    auto* notice = view.findChild<QStatusBar*>()->findChild<QLabel*>("info_StorageCount_Packages");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Firmaet bruker varepakninger");
    EXPECT_TRUE(notice->isVisible());

    // The first scan is the sheet's.
    scan("1001");
    EXPECT_EQ(line(1, "ident"), "1001");
    EXPECT_EQ(current(), "3,1");
}

} // namespace
