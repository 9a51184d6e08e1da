#include "component/filter/frmFilter.h"
#include "gui/GridView.h"
#include "gui/QtInputPanel.h"
#include "gui/QtUi.h"
#include "host/db/DemoCountLayouts.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Plays the user in the modal window that opens next (a window that is not
// the one already playing).
void whenModal(QWidget* notThis, std::function<void(QWidget*)> user)
{
    QTimer::singleShot(10, [notThis, user] {
        QWidget* window = QApplication::activeModalWidget();
        if (window && window != notThis)
            user(window);
        else
            whenModal(notThis, user);
    });
}

class FilterViewTest : public fixtures::CompanyTest {
protected:
    FilterViewTest() : m_oldRoot(qgetenv("STORAGECOUNT_CONFIG_DIR"))
    {
        qputenv("STORAGECOUNT_CONFIG_DIR", m_settings.path().toUtf8());
        host::db::insertCountLayouts(us().database());
    }
    ~FilterViewTest() override
    {
        if (m_oldRoot.isEmpty())
            qunsetenv("STORAGECOUNT_CONFIG_DIR");
        else
            qputenv("STORAGECOUNT_CONFIG_DIR", m_oldRoot);
    }

    gui::QtUi ui;

private:
    QTemporaryDir m_settings;
    QByteArray m_oldRoot;
};

TEST_F(FilterViewTest, TheUserChoosesAStorageAndARangeAndFetches)
{
    component::frmFilter filter(ui);
    filter.setUs(&us());
    bool played = false;
    whenModal(nullptr, [&](QWidget* window) {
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
        EXPECT_EQ(filter.Storage, 2);

        const int from = filter.panel().FieldIndex("from_location");
        for (int pick = 0; pick < 2; ++pick) {
            // The pop-up lists the storage's one location; Enter takes it.
            whenModal(window, [](QWidget* popup) {
                auto* list = popup->findChild<gui::GridView*>();
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->model()->data(list->model()->index(0, 0)).toString(), "K-01");
                QTest::keyClick(list, Qt::Key_Return);
            });
            QTest::mouseClick(view->pickButton(from + pick), Qt::LeftButton);
        }
        EXPECT_EQ(window->findChild<QLineEdit*>("to_location")->text(), "K-01");
        QTest::keyClick(window->findChild<QLineEdit*>("to_location"), Qt::Key_Return);
    });
    QTimer::singleShot(5000, [] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog did not close";
            window->done(0);
        }
    });
    ui.showModal(filter, nullptr);

    EXPECT_TRUE(played);
    EXPECT_FALSE(filter.Canceled);
    EXPECT_EQ(filter.Storage, 2);
    EXPECT_EQ(filter.FromLocationStr, "K-01");
    EXPECT_EQ(filter.ToLocationStr, "K-01");
    EXPECT_EQ(host::settings::SettingsStore().read("qel_storagecount_filter", "settings", "chosen_storage"), "2");
}

TEST_F(FilterViewTest, EscapeCancelsAndStillRemembersTheChoices)
{
    component::frmFilter filter(ui);
    filter.setUs(&us());
    whenModal(nullptr, [&](QWidget* window) {
        auto* toshow = window->findChild<QComboBox*>("toshow");
        toshow->setFocus();
        QTest::keyClick(toshow, Qt::Key_Down);
        QTest::keyClick(toshow, Qt::Key_Escape);
    });
    ui.showModal(filter, nullptr);
    EXPECT_TRUE(filter.Canceled);
    EXPECT_EQ(host::settings::SettingsStore().read("qel_storagecount_filter", "settings", "chosen_showoption"), "1");
}

} // namespace
