/*
 * Builds a QtInputPanel from a text layout, shows its view in a plain window and checks it with
 * real key and mouse events. Each layout row after the header gives one field, numbered from 1 in
 * row order: storage 1, place 2, note 3, keep 4, ok 5, cancel 6. The Recorder logs the
 * ValueChanged and FieldClicked callbacks by field name, and each test compares that log with what
 * the user did. Changes made through the panel's own setters are not logged.
 */
#include "component/common/InputPanel.h"
#include "gui/QtInputPanel.h"
#include "gui/QtUi.h"
#include "tests/fixtures/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using component::InputPanel;

// Rows are joined by character 7, and each | becomes character 6, the separators LoadLayout reads.
QString layoutText(const QStringList& rows) { return rows.join(QChar(7)).replace(QLatin1Char('|'), QChar(6)); }

// A storage list, a pick field that only takes picked values, a plain
// text, a check box and two buttons; the tab order differs from the
// layout order.
const QStringList Rows = {
    "name|label|datatype|visible|style|left|top|width|height|tabindex|disabled",
    "storage|Fra lager:|200|1|2|96|7|125|20|1|0",
    "place|Sted:|200|1|6|98|36|125|20|3|1",
    "note|Merknad:|200|1|0|98|63|125|20|2|0",
    "keep|Behold|200|1|1|98|90|18|20|4|0",
    "ok|&Ok|200|1|8|58|135|81|22|5|0",
    "cancel|&Avbryt|200|1|8|150|135|81|22|6|0",
};

class Recorder : public component::InputPanelEvents {
public:
    void ValueChanged(InputPanel& panel, int field, const QString& value) override
    {
        log << "changed " + panel.FieldName(field) + "=" + value;
    }
    void FieldClicked(InputPanel& panel, int field, QPoint) override { log << "clicked " + panel.FieldName(field); }
    QStringList log;
};

class InputPanelViewTest : public ::testing::Test {
protected:
    InputPanelViewTest()
    {
        panel.LoadLayout(layoutText(Rows));
        // An item is its value, a tab and its text, so setValue(1, "2") then selects Butikk.
        panel.AddItem(1, "1\tHovedlager");
        panel.AddItem(1, "2\tButikk");
        panel.setValue(1, "2");
        panel.setDefaultButton(5);
        panel.setCancelButton(6);
        view = panel.createView(&window);
        window.resize(260, 180);
        window.show();
        window.activateWindow();
        // Tab moves and QApplication::focusWidget depend on the window being active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // qobject_cast gives nullptr if the field's widget is not a T, so the null checks also test
    // the widget type.
    template <class T> T* widget(int field) { return qobject_cast<T*>(view->fieldWidget(field)); }
    std::string events() const { return recorder.log.join('\n').toStdString(); }

    gui::QtUi ui;
    Recorder recorder;
    gui::QtInputPanel panel{recorder, ui};
    QWidget window;
    gui::InputPanelView* view = nullptr;
};

TEST_F(InputPanelViewTest, FieldsStandWhereTheLayoutPutsThemWithTheirCaptions)
{
    auto* storage = widget<QComboBox>(1);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->geometry(), QRect(96, 7, 125, 20));
    EXPECT_EQ(storage->currentText(), "Butikk");
    EXPECT_EQ(view->caption(1)->text(), "Fra lager:");
    EXPECT_EQ(view->caption(1)->buddy(), storage);
    auto* place = widget<QLineEdit>(2);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isReadOnly());
    // The place field is a line edit plus a pick button that together fill its layout rectangle.
    EXPECT_EQ(place->geometry().united(view->pickButton(2)->geometry()), QRect(98, 36, 125, 20));
    EXPECT_EQ(widget<QPushButton>(5)->text(), "&Ok");
    EXPECT_EQ(view->caption(5), nullptr);

    panel.setValue(2, "A-01");
    // -1 is the checked value, the same one the view reports when the box is ticked.
    panel.setValue(4, "-1");
    panel.setEnabled(3, false);
    EXPECT_EQ(place->text(), "A-01");
    EXPECT_TRUE(widget<QCheckBox>(4)->isChecked());
    EXPECT_FALSE(widget<QLineEdit>(3)->isEnabled());
    EXPECT_FALSE(view->caption(3)->isEnabled());
    EXPECT_EQ(events(), "") << "the form's own changes raise nothing";
}

TEST_F(InputPanelViewTest, TabFollowsTheTabIndexAndSkipsDisabledFields)
{
    widget<QWidget>(1)->setFocus();
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // The order follows tabindex, not layout order: note (tabindex 2) comes before place (tabindex
    // 3).
    EXPECT_EQ(order.join(","), "note,place,keep,ok,cancel");

    panel.setEnabled(3, false);
    widget<QWidget>(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // With note disabled, Tab from storage goes straight to place.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "place");
}

TEST_F(InputPanelViewTest, TheUsersChangesReachTheForm)
{
    QTest::keyClicks(widget<QLineEdit>(3), "ab");
    QTest::keyClick(widget<QComboBox>(1), Qt::Key_Up);
    QTest::keyClick(widget<QCheckBox>(4), Qt::Key_Space);
    QTest::keyClicks(widget<QLineEdit>(2), "typed"); // read-only
    QTest::keyClick(widget<QLineEdit>(2), Qt::Key_F4);
    QTest::mouseClick(view->pickButton(2), Qt::LeftButton);
    // Each typed character raises its own change, and Up moves the combo from Butikk to
    // Hovedlager. The space ticks keep and also raises a click. The read-only place takes no text,
    // but F4 and its pick button each raise a click.
    EXPECT_EQ(events(), "changed note=a\n"
                        "changed note=ab\n"
                        "changed storage=1\n"
                        "changed keep=-1\n"
                        "clicked keep\n"
                        "clicked place\n"
                        "clicked place");
    EXPECT_EQ(panel.Value(3), "ab");
    EXPECT_EQ(panel.Value(4), "-1");
}

TEST_F(InputPanelViewTest, EnterClicksTheDefaultOrFocusedButtonAndEscapeTheCancelButton)
{
    QTest::keyClick(widget<QLineEdit>(3), Qt::Key_Return);
    QTest::keyClick(widget<QComboBox>(1), Qt::Key_Enter);
    widget<QPushButton>(6)->setFocus();
    QTest::keyClick(widget<QPushButton>(6), Qt::Key_Return);
    QTest::keyClick(widget<QLineEdit>(3), Qt::Key_Escape);
    // Return or Enter in a field clicks the default button ok, Return on the focused cancel button
    // clicks cancel, and Escape clicks cancel.
    EXPECT_EQ(events(), "clicked ok\nclicked ok\nclicked cancel\nclicked cancel");
}

} // namespace
