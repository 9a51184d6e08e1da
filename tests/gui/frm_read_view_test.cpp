#include "component/common/Layouts.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/core/NumberFormat.h"
#include "host/db/DemoCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"

#include <QApplication>
#include <QBrush>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace {

using component::ColType;
using component::frmRead;

class FrmReadViewTest : public fixtures::CompanyTest {
protected:
    FrmReadViewTest()
    {
        host::NumberFormat::setCurrent({QLatin1Char(',')});
        host::db::insertCountLayouts(us().database());
        reader.setUs(&us());
        EXPECT_TRUE(reader.ReadFile(fixtures::testFile("telling.ods")));
    }

    ~FrmReadViewTest() override { host::NumberFormat::setCurrent(saved); }

    host::NumberFormat saved = host::NumberFormat::current();
    component::FileReader reader;
    gui::QtUi ui;
};

QString text(gui::GridView* grid, int col, int row)
{
    return grid->model()->data(grid->model()->index(row - 1, col - 1), Qt::DisplayRole).toString();
}

QColor background(gui::GridView* grid, int col, int row)
{
    return grid->model()->data(grid->model()->index(row - 1, col - 1), Qt::BackgroundRole).value<QBrush>().color();
}

void whenModal(std::function<void(QWidget*)> user)
{
    QTimer::singleShot(10, [user] {
        if (QWidget* window = QApplication::activeModalWidget())
            user(window);
        else
            whenModal(user);
    });
}

TEST_F(FrmReadViewTest, TheUserSetsTheStartRowAndTakesTheSettings)
{
    bool played = false;
    whenModal([&](QWidget* window) {
        played = true;
        EXPECT_EQ(window->windowTitle(), "Leseparametre");
        auto* list = window->findChild<gui::GridView*>("list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Forhåndsvisning"));
        EXPECT_EQ(text(list, 1, 2), "Varenummer kolonne:");
        EXPECT_EQ(text(list, 3, 2), "Varenr");
        EXPECT_EQ(text(list, 3, 5), "Lager");
        EXPECT_EQ(background(list, 4, 1), QColor(192, 192, 192));
        EXPECT_EQ(background(list, 4, 5), QColor(192, 192, 192));

        list->setCurrentIndex(list->model()->index(0, 1));
        list->setFocus();
        QTest::keyClicks(list, "3");
        QLineEdit* editor = list->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(text(list, 3, 2), "7038010000012");
        EXPECT_EQ(text(list, 3, 3), QString::fromUtf8("Kjølerom Æ"));
        EXPECT_EQ(list->currentIndex().row(), 1) << "Enter moved to the next row";

        auto* ok = window->findChild<QPushButton*>("cmdOK");
        EXPECT_EQ(ok->text(), "&Ok");
        EXPECT_EQ(window->findChild<QPushButton*>("cmdCancel")->text(), "&Cancel");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTimer::singleShot(5000, [] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog did not close";
            window->done(0);
        }
    });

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
    EXPECT_EQ(ui.viewOf(form), nullptr);
}

} // namespace
