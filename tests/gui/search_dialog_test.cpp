/*
 * Drives the modal search window that QSoek::Show opens. Before each Show call, the test queues a
 * zero-delay timer, so the scripted user runs inside the window's own event loop once it is the
 * active modal widget. The scripted steps check the starting filter, retype it, wait for the list
 * to follow, and then take a row with Enter or close with Escape. After each Show returns, the
 * test checks its result and the values left on the search object. Each whenShown call must come
 * before the Show it serves.
 */
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "host/search/QSoek.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SearchDialogTest : public fixtures::CompanyTest {
protected:
    SearchDialogTest() { gui::registerGuiObjects(us(), ui); }

    // Plays the user in the search window that opens next.
    void whenShown(std::function<void(QDialog*, QLineEdit*, QTableWidget*)> user)
    {
        // A zero timeout fires on the next event-loop pass, which by then is the dialog's modal
        // loop, so the window is already showing when the lambda runs.
        QTimer::singleShot(0, [user] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A fatal assertion inside the lambda returns only from the lambda, so a missing
            // window skips the scripted steps but does not end the test body.
            ASSERT_NE(window, nullptr);
            user(window, window->findChild<QLineEdit*>("filter"), window->findChild<QTableWidget*>("list"));
        });
    }
    // Collects the texts of one column, top row first; every row must have an item in that column,
    // since item() is used without a check.
    static QStringList column(QTableWidget* list, int col)
    {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->item(row, col)->text();
        return texts;
    }

    gui::QtUi ui;
};

TEST_F(SearchDialogTest, StartsFromTheCallersTextAndTakesTheChosenRow)
{
    whenShown([](QDialog* window, QLineEdit* filter, QTableWidget* list) {
        EXPECT_EQ(window->windowTitle(), "Søk etter vare");
        EXPECT_EQ(filter->text(), "melk");
        EXPECT_EQ(column(list, 0), QStringList{"1002"});
        filter->setText("2");
        QTest::qWait(400); // the list follows once the typing pauses
        EXPECT_EQ(column(list, 0), QStringList({"1001", "1002", "2001", "2002"}));
        // Row 2 of the four filtered rows holds "2001", the value Show is then expected to return.
        list->setCurrentCell(2, 0);
        QTest::keyClick(list, Qt::Key_Return);
    });
    auto search = us().create<host::QSoekLib::QSoek>("QSoekLib.QSoek");
    ASSERT_TRUE(search->Show("s_varer", "varenavn1=melk", true));
    EXPECT_EQ(search->m_returnedvalue, "2001");
    // The returned record is read as a text table: on row 2, cell 1 holds the column name and cell
    // 2 the chosen item's value.
    host::text::TextTable record(search->m_returnedRecord);
    EXPECT_EQ(record.TextArray(2, 1), "varenavn1");
    EXPECT_EQ(record.TextArray(2, 2), "Treskrue 4x40");

    // This second search cancels with Escape, so Show returns false and the value the first search
    // left is cleared.
    whenShown([](QDialog* window, QLineEdit*, QTableWidget* list) {
        EXPECT_EQ(column(list, 1), QStringList({"A-01", "A-02", "B-01"}));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_FALSE(search->Show("s_varelokasjon", "c..varelokasjon.lagerid=1", true));
    EXPECT_EQ(search->m_returnedvalue, "");
}

} // namespace
