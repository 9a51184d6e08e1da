/*
 * Shows frmSelectStorage modally through QtUi and plays the user in a whenModal callback. One test
 * picks a storage and ticks the don't-show box; the other presses Escape. Each then reads the
 * chosen ID, the cancel flag and the check box from the form's accessors.
 */
#include "component/import/frmSelectStorage.h"
#include "gui/QtUi.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/ViewUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using component::frmSelectStorage;
using host::text::TextTable;

TEST(FrmSelectStorageViewTest, TheUserPicksAStorageAndTicksDontShow)
{
    gui::QtUi ui;
    frmSelectStorage form(ui);
    form.setFrmLay(TextTable(QString("name\x06label\x07select_storage\x06Hvilket lager?")));
    form.setDefaultID(2);
    // Fields are split by \x06 and rows by \x07, so this list holds three storages with IDs 1 to
    // 3, and the default ID 2 selects Butikk.
    form.setStorageList(TextTable(QString("1\x06Hovedlager\x07" "2\x06" "Butikk\x07" "3\x06Ytterlager")));
    fixtures::whenModal([](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "Hvilket lager?");
        auto* list = window->findChild<QComboBox*>("cmbStorage");
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), "Butikk");
        EXPECT_EQ(window->findChild<QPushButton*>("btnCancel")->text(), "&Avbryt");
        list->setCurrentIndex(2);
        // setCurrentIndex alone does not emit activated, so the test emits it as a user pick
        // would, and this makes ID 3 the result.
        emit list->activated(2);
        QTest::mouseClick(window->findChild<QCheckBox*>("chkDontShow"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    ui.showModal(form, nullptr);
    EXPECT_FALSE(form.m_Cancel());
    EXPECT_EQ(form.m_DefaultID(), 3);
    EXPECT_TRUE(form.m_chkDontShow());
}

TEST(FrmSelectStorageViewTest, EscapeIsCancel)
{
    gui::QtUi ui;
    frmSelectStorage form(ui);
    form.setFrmLay(TextTable());
    form.setDefaultID(1);
    form.setStorageList(TextTable(QString("1\x06Hovedlager")));
    fixtures::whenModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    ui.showModal(form, nullptr);
    EXPECT_TRUE(form.m_Cancel());
    // Escape leaves the default ID as it was set.
    EXPECT_EQ(form.m_DefaultID(), 1);
}

} // namespace
