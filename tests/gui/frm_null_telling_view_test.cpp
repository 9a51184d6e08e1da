/*
 * Opens the count sheet and then its zero-count selection dialog, which the test plays by mouse.
 * The dialog lists four storages. OK with no storage checked is refused with a message and the
 * dialog stays open. Checking Ytterlager narrows the location list to "Udefinert", which is then
 * checked before OK. The sheet must end up with a single line, stock position 5 with location
 * "<undefined>", and be marked dirty. clickCell and column are small helpers for clicking a cell's
 * centre and reading a whole column as one comma-joined string.
 */
#include "component/entry/StorageCount.h"
#include "component/sheet/frmCount.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "host/db/DemoCountLayouts.h"
#include "host/db/DemoZeroCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/TestFolders.h"
#include "tests/fixtures/ViewUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void clickCell(gui::GridView* grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    // The click goes to the viewport, which is where a view receives mouse events, at the cell's
    // centre in viewport coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString column(gui::GridView* grid, int col)
{
    QStringList cells;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        cells << grid->model()->index(row, col).data().toString();
    // Joining the cells with commas lets a whole column be compared in one expectation.
    return cells.join(QLatin1Char(','));
}

// The zero-count dialog drawn offscreen over the count sheet's window.
class NullTellingView : public fixtures::CompanyTest {
protected:
    NullTellingView()
    {
        gui::registerGuiObjects(us(), ui);
        host::db::insertCountLayouts(us().database());
        host::db::insertZeroCountLayouts(us().database());
    }
    ~NullTellingView() override
    {
        entry.reset();
        // The sheet's view is deleted later, so pending deletions are flushed while the Ui still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fixtures::SettingsFolder settings;
    gui::QtUi ui;
    std::unique_ptr<component::StorageCount> entry;
};

TEST_F(NullTellingView, TheUserChecksAStorageAndALocationByMouseAndTheSheetTakesTheZeroCount)
{
    entry = std::make_unique<component::StorageCount>(ui);
    entry->setUs(&us());
    ASSERT_TRUE(entry->Activate());
    component::frmCount& sheet = *entry->TheForm();
    bool played = false;
    fixtures::whenModal([&](QWidget* window) {
        played = true;
        EXPECT_EQ(window->windowTitle(), "Nulltelling - utvalg");
        EXPECT_EQ(window->findChild<QLineEdit*>("Telledato")->text(), "06.05.2024");
        EXPECT_FALSE(window->findChild<QComboBox*>("tidspunkt")->isEnabled());
        auto* storages = window->findChild<gui::GridView*>("lcStorage");
        auto* locations = window->findChild<gui::GridView*>("lcLocation");
        ASSERT_NE(storages, nullptr);
        ASSERT_NE(locations, nullptr);
        EXPECT_EQ(column(storages, 2), "Udefinert,Hovedlager,Butikk,Ytterlager");

        // OK without a storage: the refusal, and the dialog stays.
        QString refusal;
        fixtures::whenModal(
            [&refusal](QWidget* box) {
                // "qt_msgbox_label" is the object name Qt gives a message box's text label.
                refusal = box->findChild<QLabel*>("qt_msgbox_label")->text();
                QTest::keyClick(box, Qt::Key_Return);
            },
            window);
        QTest::mouseClick(window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        EXPECT_EQ(refusal, "Ingen lager er valgt. Du må minst velge ett lager");
        EXPECT_TRUE(window->isVisible());

        clickCell(storages, 3, 0); // Ytterlager: no locations of its own
        EXPECT_EQ(storages->model()->index(3, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        EXPECT_EQ(column(locations, 2), "Udefinert");
        clickCell(locations, 0, 0);
        EXPECT_EQ(locations->model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        // Excluding zero stays unchecked, so lines with no stock are taken too.
        EXPECT_FALSE(window->findChild<QCheckBox*>("chkExcludeZero")->isChecked());
        QTest::mouseClick(window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    fixtures::failIfDialogStaysOpen();
    // p_nulltelling opens the selection dialog modally and returns once OK has been accepted.
    sheet.p_nulltelling();

    EXPECT_TRUE(played);
    // Position 5: item 2001 in Ytterlager without a location.
    ASSERT_EQ(sheet.lines().RowCount(), 1);
    EXPECT_EQ(sheet.lines().cell(1, component::SheetLines::StockIdColumn), "5");
    EXPECT_EQ(sheet.lines().cell(1, sheet.lines().col().location), "<undefined>");
    EXPECT_TRUE(sheet.isDirty());
    sheet.setDirty(false); // closing the sheet would ask
}

} // namespace
