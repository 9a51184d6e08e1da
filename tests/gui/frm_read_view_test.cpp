/*
 * Drives the file import's read-settings dialog through Qt. The fixture loads the count layouts
 * into the company database and reads telling.ods into a FileReader. The test then shows frmRead
 * modally with that reader and the StorageCount layout. A whenModal callback plays the user while
 * the dialog is open: it checks the preview grid, types a start row and presses Ok. The assertions
 * after showModal returns check what the reader now holds.
 */
#include "component/common/Layouts.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/db/DemoCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/ViewUser.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using component::ColType;
using component::frmRead;
using fixtures::cellBackground;
using fixtures::cellText;

class FrmReadViewTest : public fixtures::CompanyTest {
protected:
    FrmReadViewTest()
    {
        // The constructor body runs after every member is built, so decimalComma is already in
        // place when ReadFile parses the sheet. A failed read is reported, but the test still
        // runs.
        host::db::insertCountLayouts(us().database());
        reader.setUs(&us());
        EXPECT_TRUE(reader.ReadFile(fixtures::testFile("telling.ods")));
    }

    fixtures::DecimalComma decimalComma;
    component::FileReader reader;
    gui::QtUi ui;
};

TEST_F(FrmReadViewTest, TheUserSetsTheStartRowAndTakesTheSettings)
{
    bool played = false;
    fixtures::whenModal([&](QWidget* window) {
        played = true;
        EXPECT_EQ(window->windowTitle(), "Leseparametre");
        auto* list = window->findChild<gui::GridView*>("list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Forhåndsvisning"));
        EXPECT_EQ(cellText(list, 1, 2), "Varenummer kolonne:");
        EXPECT_EQ(cellText(list, 3, 2), "Varenr");
        EXPECT_EQ(cellText(list, 3, 5), "Lager");
        EXPECT_EQ(cellBackground(list, 4, 1), QColor(192, 192, 192));
        EXPECT_EQ(cellBackground(list, 4, 5), QColor(192, 192, 192));

        // Model row 0, column 1 is the cell that takes the start row. Typing a digit opens a
        // QLineEdit editor inside the grid, and Return then commits it.
        list->setCurrentIndex(list->model()->index(0, 1));
        list->setFocus();
        QTest::keyClicks(list, "3");
        QLineEdit* editor = list->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        // With start row 3, the preview shows the file's first data values where it showed the
        // header names before.
        EXPECT_EQ(cellText(list, 3, 2), "7038010000012");
        EXPECT_EQ(cellText(list, 3, 3), QString::fromUtf8("Kjølerom Æ"));
        EXPECT_EQ(list->currentIndex().row(), 1) << "Enter moved to the next row";

        auto* ok = window->findChild<QPushButton*>("cmdOK");
        EXPECT_EQ(ok->text(), "&Ok");
        EXPECT_EQ(window->findChild<QPushButton*>("cmdCancel")->text(), "&Cancel");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    fixtures::failIfDialogStaysOpen();

    frmRead form(ui);
    form.setUs(&us());
    form.setReader(&reader);
    form.setLay(host::text::TextTable(component::LoadLayout("StorageCount", "latData", 1, 0, &us())));
    ui.showModal(form, nullptr);
    EXPECT_TRUE(played);
    EXPECT_FALSE(form.DialogCancelled());
    EXPECT_EQ(reader.Rowcount(), 4);
    EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 1), "7038010000012");
    EXPECT_EQ(reader.GetColValueType(ColType::counted, 1), "2,5");
    // Once Ok has closed the dialog, no view is left for the form.
    EXPECT_EQ(ui.viewOf(form), nullptr);
}

} // namespace
