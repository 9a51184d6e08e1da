/*
 * Opens the count sheet's real window through StorageCount on the fixture company, either with
 * only the built-in layouts or after the host's count layouts are inserted. It then checks the
 * caption, the grid's column count, menus, toolbar, shortcuts and icons. It also checks how the
 * date field and the time combo set the sheet's count moment, where keyboard focus sits, and the
 * sort arrow. The fixture registers the GUI objects in its constructor. Its destructor releases
 * the form and flushes deferred deletes while the Ui still exists. open returns the view that the
 * Ui made for the sheet, once the window is exposed.
 */
#include "component/entry/StorageCount.h"
#include "component/sheet/frmCount.h"
#include "gui/FormView.h"
#include "gui/GridModel.h"
#include "gui/GridView.h"
#include "gui/ProgramIcon.h"
#include "gui/QtGrid.h"
#include "gui/QtMenuService.h"
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "host/db/DemoCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/TestFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// The count sheet's real window, drawn offscreen on the small company.
class FrmCountView : public fixtures::CompanyTest {
protected:
    FrmCountView()
    {
        // Every sheet the tests open is built with the GUI objects registered here for this
        // company and Ui.
        gui::registerGuiObjects(us(), ui);
    }
    ~FrmCountView() override
    {
        entry.reset();
        // The view goes later; it must go while the Ui that made it lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    gui::FormView& open()
    {
        // Each call replaces the previous entry. Activate creates the form, and the view is then
        // found through the Ui.
        entry = std::make_unique<component::StorageCount>(ui);
        entry->setUs(&us());
        EXPECT_TRUE(entry->Activate());
        gui::FormView* view = ui.viewOf(*entry->TheForm());
        EXPECT_NE(view, nullptr);
        // Waiting for exposure makes geometry, focus and mouse positions in the tests refer to a
        // window that has been drawn.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return *view;
    }
    component::frmCount& sheet() { return *entry->TheForm(); }
    template <class W> W* child(gui::FormView& view, const char* name)
    {
        W* widget = view.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString panel(gui::FormView& view, int n)
    {
        auto* label = view.findChild<QLabel*>(QStringLiteral("panel%1").arg(n));
        // A missing panel returns "<no panel>", so a failing comparison prints a readable value
        // instead of crashing.
        return label ? label->text() : QStringLiteral("<no panel>");
    }

    fixtures::SettingsFolder m_settings;
    gui::QtUi ui;
    std::unique_ptr<component::StorageCount> entry;
};

TEST_F(FrmCountView, TheBuiltInLayoutsGiveTheCaptionAndSevenColumns)
{
    gui::FormView& view = open();
    EXPECT_EQ(view.windowTitle(), "Lagertelling (Bruker: tester)");
    const gui::GridModel& model = gui::QtGrid::of(sheet().lcReg()).model();
    // The built-in layouts give 7 columns, from "Vareident" at 0 to "Differanse" at 6.
    ASSERT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Vareident");
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "Differanse");
    EXPECT_EQ(child<QLineEdit>(view, "txtDate")->text(), "06.05.2024");
    EXPECT_FALSE(child<QComboBox>(view, "cmbTid")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(view, "txtdager")->text(), "1");
    EXPECT_EQ(child<QCheckBox>(view, "chkShowBaseAmount")->text(), "Vis antall i grunnenhet");
    EXPECT_EQ(child<QCheckBox>(view, "chkShowReserved")->text(), "Vis Reserverte");
    EXPECT_EQ(panel(view, 2), "0 Linje(r)");
    EXPECT_TRUE(view.findChild<QMenuBar*>()->actions().isEmpty()) << "no command layout, no menus";
}

TEST_F(FrmCountView, TheHostsLayoutsGiveMenusToolsAndEightColumns)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    // Once the host's layouts are present, the grid has 8 columns instead of 7.
    EXPECT_EQ(gui::QtGrid::of(sheet().lcReg()).model().columnCount(), 8);
    QStringList menus;
    for (const QAction* action : view.findChild<QMenuBar*>()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({"&Fil", "&Rediger", "&Hent", "&Innstillinger", "&Hjelp"}));
    auto* tools = child<QToolBar>(view, "CB");
    auto* save = tools->findChild<QAction*>("save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->icon().isNull());
    EXPECT_EQ(save->iconText(), "Lagre");

    // A check mark set by the sheet shows on its command.
    sheet().menuService()->ChkUnChkTool("double_use_merge", true);
    QAction* merge = view.findChild<QAction*>("double_use_merge");
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->isChecked());
    sheet().menuService()->ChkUnChkTool("double_use_merge", false);
    EXPECT_FALSE(merge->isChecked());
}

TEST_F(FrmCountView, TheDateFieldHandsTheUsersDateToTheSheet)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    auto* txtDate = child<QLineEdit>(view, "txtDate");
    txtDate->selectAll();
    QTest::keyClicks(txtDate, "01.03.2024");
    // The sheet's date text follows each keystroke. The time combo and the count moment change
    // only when focus leaves the field.
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(txtDate, &leave);
    EXPECT_TRUE(child<QComboBox>(view, "cmbTid")->isEnabled());
    // With the combo on its first item, the moment is the start of the date, "01.03.2024
    // 00:00:00". Item 1 turns it into "01.03.2024 23:59:59".
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 00:00:00");

    auto* cmbTid = child<QComboBox>(view, "cmbTid");
    EXPECT_EQ(cmbTid->itemText(1), "Slutt av dagen (23:59)");
    emit cmbTid->activated(1);
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 23:59:59");

    // After this edit the field holds "01.06.2024", which is after the fixture's date. Focus-out
    // then shows a message, which the timer accepts.
    QTest::keyClicks(txtDate, "x");
    txtDate->setText("01.06.2024");
    emit txtDate->textEdited(txtDate->text());
    QString told;
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    QApplication::sendEvent(txtDate, &leave);
    EXPECT_EQ(told, "Telledatoen 01.06.2024 er etter dagens dato.");
    // The refused date reverts to the last accepted one, and the moment keeps the 23:59:59 chosen
    // earlier.
    EXPECT_EQ(txtDate->text(), "01.03.2024") << "a future date is refused, the date kept";
    EXPECT_EQ(sheet().countMoment(), "01.03.2024 23:59:59");
}

TEST_F(FrmCountView, TheKeyboardStartsInTheEmptyLinesItemCell)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    auto* grid = child<gui::GridView>(view, "lcReg");
    EXPECT_EQ(view.focusWidget(), grid);
    // The current row is the last row, the sheet's empty line, and column 1 is its item cell.
    EXPECT_EQ(sheet().lcReg().Row(), sheet().lcReg().Rows());
    EXPECT_EQ(sheet().lcReg().Col(), 1);

    // A scanned item number lands in the line's item cell, not in the date.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Keys sent to the focused grid open an editor inside it. The date field keeps "06.05.2024".
    for (const char key : QByteArray("1001"))
        QTest::keyClick(QApplication::focusWidget(), key);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), "1001");
    EXPECT_EQ(child<QLineEdit>(view, "txtDate")->text(), "06.05.2024");
    // Escape leaves the edit without taking the typed number.
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(FrmCountView, AfterACommandsQuestionTheKeyboardIsBackInTheGrid)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    auto* grid = child<gui::GridView>(view, "lcReg");
    child<QLineEdit>(view, "txtDate")->setFocus();
    QAction* save = view.findChild<QAction*>("save");
    ASSERT_NE(save, nullptr);
    QString asked;
    // Saving with no changes shows a message. After the message is accepted, focus must be back in
    // the grid even though the date field had it before.
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->accept();
        }
    });
    save->trigger();
    EXPECT_EQ(asked, "Ingen endringer å lagre");
    EXPECT_EQ(view.focusWidget(), grid);
}

TEST_F(FrmCountView, TheMenusShowTheUsualKeysAndTheThemesIcons)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    const struct {
        const char* command;
        QKeySequence key;
    } keys[] = {{"save", QKeySequence::Save},           {"print", QKeySequence::Print},
                {"help", QKeySequence::HelpContents},   {"insert", QKeySequence(Qt::Key_Insert)},
                {"remove", QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
    auto* bar = view.findChild<QMenuBar*>();
    for (const auto& k : keys) {
        auto* action = bar->findChild<QAction*>(k.command);
        ASSERT_NE(action, nullptr) << k.command;
        EXPECT_EQ(action->shortcut(), k.key) << k.command;
    }
    // The installed icon theme draws them, one name per command.
    EXPECT_TRUE(gui::QtMenuService::iconOf("QEL_HELP").name().startsWith("help-browser"));
    EXPECT_TRUE(gui::QtMenuService::iconOf("QEL_PRINTGRID").name().startsWith("document-print-preview"));
    EXPECT_TRUE(gui::QtMenuService::iconOf("QEL_EXCEL").name().startsWith("x-office-spreadsheet"));
}

TEST_F(FrmCountView, TheWindowShowsTheProgramsIcon)
{
    gui::FormView& view = open();
    const QImage shown = view.windowIcon().pixmap(48).toImage();
    EXPECT_FALSE(shown.isNull());
    // The icon is compared pixel for pixel at 48 pixels.
    EXPECT_EQ(shown, gui::programIcon().pixmap(48).toImage());
}

TEST_F(FrmCountView, TheSortedColumnShowsItsArrow)
{
    host::db::insertCountLayouts(us().database());
    gui::FormView& view = open();
    auto* header = child<gui::GridView>(view, "lcReg")->horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown());
    // The first click on section 1 shows an ascending arrow, and a second click on the same
    // section turns it descending.
    emit header->sectionClicked(1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    emit header->sectionClicked(1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
