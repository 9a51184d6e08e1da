/*
 * Tests the filter dialog over the company with count layouts installed. In the first test the
 * user moves the storage combo down one step and fills the from and to locations through their
 * pick buttons. Each button opens a pop-up list whose Enter takes "K-01", and Enter in the
 * to-location closes the dialog. The filter's fields and the storage remembered in settings are
 * then checked. In the second test Escape cancels the dialog, but the changed show option is still
 * saved.
 */
#include "component/filter/frmFilter.h"
#include "gui/GridView.h"
#include "gui/QtInputPanel.h"
#include "gui/QtUi.h"
#include "host/db/DemoCountLayouts.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/TestFolders.h"
#include "tests/fixtures/ViewUser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FilterViewTest : public fixtures::CompanyTest {
protected:
    FilterViewTest() { host::db::insertCountLayouts(us().database()); }

    fixtures::SettingsFolder settings;
    gui::QtUi ui;
};

TEST_F(FilterViewTest, TheUserChoosesAStorageAndARangeAndFetches)
{
    component::frmFilter filter(ui);
    filter.setUs(&us());
    bool played = false;
    fixtures::whenModal([&](QWidget* window) {
        played = true;
        EXPECT_EQ(window->windowTitle(), "Filter");
        auto* view = window->findChild<gui::InputPanelView*>();
        ASSERT_NE(view, nullptr);
        auto* storage = window->findChild<QComboBox*>("storage");
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->currentText(), "Hovedlager");
        EXPECT_EQ(window->findChild<QComboBox*>("toshow")->currentText(), "Alle varer");
        storage->setFocus();
        QTest::keyClick(storage, Qt::Key_Down);
        // The filter takes the new storage as soon as the combo changes, before the dialog closes.
        EXPECT_EQ(filter.Storage, 2);

        // The loop clicks the pick button of the from-location field and then the next field's
        // button, which the check below shows to be the to-location.
        const int from = filter.panel().FieldIndex("from_location");
        for (int pick = 0; pick < 2; ++pick) {
            // The pop-up lists the storage's one location; Enter takes it.
            fixtures::whenModal(
                [](QWidget* popup) {
                    auto* list = popup->findChild<gui::GridView*>();
                    ASSERT_NE(list, nullptr);
                    EXPECT_EQ(list->model()->data(list->model()->index(0, 0)).toString(), "K-01");
                    QTest::keyClick(list, Qt::Key_Return);
                },
                window);
            QTest::mouseClick(view->pickButton(from + pick), Qt::LeftButton);
        }
        EXPECT_EQ(window->findChild<QLineEdit*>("to_location")->text(), "K-01");
        QTest::keyClick(window->findChild<QLineEdit*>("to_location"), Qt::Key_Return);
    });
    fixtures::failIfDialogStaysOpen();
    ui.showModal(filter, nullptr);

    EXPECT_TRUE(played);
    EXPECT_FALSE(filter.Canceled);
    EXPECT_EQ(filter.Storage, 2);
    EXPECT_EQ(filter.FromLocationStr, "K-01");
    EXPECT_EQ(filter.ToLocationStr, "K-01");
    // A fresh SettingsStore reads the stored value back, so the choice was written to settings and
    // not only held in the form.
    EXPECT_EQ(host::settings::SettingsStore().read("qel_storagecount_filter", "settings", "chosen_storage"), "2");
}

TEST_F(FilterViewTest, EscapeCancelsAndStillRemembersTheChoices)
{
    component::frmFilter filter(ui);
    filter.setUs(&us());
    fixtures::whenModal([&](QWidget* window) {
        auto* toshow = window->findChild<QComboBox*>("toshow");
        toshow->setFocus();
        QTest::keyClick(toshow, Qt::Key_Down);
        QTest::keyClick(toshow, Qt::Key_Escape);
    });
    ui.showModal(filter, nullptr);
    EXPECT_TRUE(filter.Canceled);
    // Even after a cancel, the show option changed by the Down key is stored as "1".
    EXPECT_EQ(host::settings::SettingsStore().read("qel_storagecount_filter", "settings", "chosen_showoption"), "1");
}

} // namespace
