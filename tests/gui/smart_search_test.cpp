/*
 * Exercises the smart-search popup of qTemplate. The fixture creates the object through the
 * registered GUI objects and gives Setup a callback that records each pick as "value@row". open()
 * activates the object, sets column widths and a definition tag, and then finds the visible
 * SmartSearchPopup among top-level widgets, along with its filter field and list. Each test types
 * into the filter or presses arrow keys, Enter or Escape. It then checks the recorded picks,
 * whether the popup is still visible and whether the object is still active.
 */
#include "gui/QtSmartSearch.h"
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QtSmartSearchTest : public fixtures::CompanyTest {
protected:
    QtSmartSearchTest()
    {
        gui::registerGuiObjects(us(), ui);
        smart = us().create<host::ui::qTemplate>(QString::fromLatin1(host::ui::qTemplate::ProgId));
        // Each pick is appended as value, "@" and row, so taking PAK in row 1 records "PAK@1";
        // when nothing is picked, the list stays empty.
        smart->Setup(&us(), 0, [this](const QString& value, int row) { picked << value + "@" + QString::number(row); });
    }

    // Opens the list for a definition, as the count sheet does.
    void open(const QString& definition)
    {
        // By the end of setTag a popup must be visible, because the scan that follows looks only
        // for a visible one.
        smart->Activate();
        smart->setColWidths("150,200");
        smart->setTag(definition);
        // Every top-level widget is checked; if more than one visible popup exists, the last one
        // found is kept.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<gui::SmartSearchPopup*>(w); p && p->isVisible())
                popup = p;
        }
        // This fatal assertion ends only open(), not the test that called it.
        ASSERT_NE(popup, nullptr);
        filter = popup->findChild<QLineEdit*>("filter");
        list = popup->findChild<QTableWidget*>("list");
    }
    // Texts of one column of the popup's list, top row first; each row must have an item in that
    // column.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->item(row, col)->text();
        return texts;
    }

    gui::QtUi ui;
    std::unique_ptr<host::ui::qTemplate> smart;
    QStringList picked;
    gui::SmartSearchPopup* popup = nullptr;
    QLineEdit* filter = nullptr;
    QTableWidget* list = nullptr;
};

TEST_F(QtSmartSearchTest, TypingNarrowsTheListAndEnterTakesTheRow)
{
    open("varenr");
    EXPECT_EQ(column(0), QStringList({"1001", "1002", "2001", "2002", "9001"}));
    // The second entry of "150,200" sets column 1 to 200 pixels.
    EXPECT_EQ(list->columnWidth(1), 200);
    filter->setText("SNEKKER");
    QTest::qWait(400); // the list follows once the typing pauses
    // The upper-case "SNEKKER" matches "Hammer snekker 500 g", so the filter ignores case.
    EXPECT_EQ(column(1), QStringList{"Hammer snekker 500 g"});
    // Enter in the filter takes the top row, which records "2002@0", hides the popup and
    // deactivates the object.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(picked, QStringList{"2002@0"});
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(smart->isActive());
}

TEST_F(QtSmartSearchTest, AnItemsUnitsFromTheBaseUnitUp)
{
    // The text after the bar names the item whose units are listed; Tag() then reports only the
    // part before the bar.
    open("vareenhet|2001");
    EXPECT_EQ(smart->Tag(), "vareenhet");
    const QStringList units = column(0);
    ASSERT_GE(units.size(), 2);
    // The base unit STK comes first, then PAK, whose column 1 reads "200 STK".
    EXPECT_EQ(units.mid(0, 2), QStringList({"STK", "PAK"}));
    EXPECT_EQ(column(1).at(1), "200 STK");
    // Down moves the current row from 0 to 1, so Enter then takes PAK at row 1.
    QTest::keyClick(filter, Qt::Key_Down);
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(picked, QStringList{"PAK@1"});
}

TEST_F(QtSmartSearchTest, EscapeClosesWithoutAPick)
{
    open("varenr");
    // Escape both hides the popup and deactivates the object, with no call to the pick callback.
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(smart->isActive());
    EXPECT_TRUE(picked.isEmpty());
}

} // namespace
