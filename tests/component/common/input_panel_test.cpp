/*
 * Tests InputPanel, which builds its fields from a layout text whose rows are split by char 7 and
 * cells by char 6, the first row naming the columns. HeadlessPanel drives the panel as a user
 * would, and Recorder logs the ValueChanged, FieldClicked and ListItemsRequired events it raises.
 * Changes made through the panel's own setters raise nothing, while user actions raise events
 * except on disabled fields. Date fields open a calendar through ScriptedHostObjects registered on
 * the company session.
 */
#include "component/common/InputPanel.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/HeadlessPanel.h"
#include "tests/fixtures/ScriptedHostObjects.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using component::InputPanel;
using component::KeyEnter;
using component::KeyEscape;
using fixtures::HeadlessPanel;
using Kind = InputPanel::Kind;

// A period dialog's panel: two dates, a time-of-day list with a list
// definition, a plain text, a check box and two buttons.
QString periodLayout()
{
    // The header row says how later cells are read. Fields are numbered from 1 in row order, so
    // fratelledato is 1 and cancel is 7.
    const QStringList rows = {
        "name|label|datatype|visible|style|left|top|width|height|tabindex|disabled|combo",
        "fratelledato|Fra dato:|135|1|0|90|10|100|20|2|0|",
        "Telledato|Telledato:|135|1|0|90|40|100|20|1|0|",
        "tidspunkt|Tidspunkt:|200|1|2|90|70|120|20|3|1|2,1;select ...",
        "note|Merknad:|200|0|0|90|100|120|20|4|0|",
        "keep|Behold|200|1|1|90|130|18|20|5|0|",
        "ok|&Ok|200|1|8|20|160|80|22|6|0|",
        "cancel|&Avbryt|200|1|8|110|160|80|22|7|0|",
    };
    // Written with '|' so it can be read, then turned into the real cell separator.
    return rows.join(QChar(7)).replace(QLatin1Char('|'), QChar(6));
}

// Records every event the panel raised, and fills the time-of-day list
// when asked.
class Recorder : public component::InputPanelEvents {
public:
    void ValueChanged(InputPanel& panel, int field, const QString& value) override
    {
        log << "changed " + panel.FieldName(field) + "=" + value;
    }
    void FieldClicked(InputPanel& panel, int field, QPoint at) override
    {
        log << QStringLiteral("clicked %1 at %2,%3").arg(panel.FieldName(field)).arg(at.x()).arg(at.y());
    }
    void ListItemsRequired(InputPanel& panel, int field) override
    {
        // Called when the layout loads, as the first test shows. The combo cell comes in as the
        // list definition, and each item is an id and a text joined by a tab.
        log << "items " + panel.FieldName(field) + " " + panel.LayoutValue(field, "combo");
        panel.AddItem(field, "1\tStart av dagen");
        panel.AddItem(field, "2\tSlutt av dagen");
    }
    QStringList log;
};

class InputPanelTest : public fixtures::CompanyTest {
protected:
    InputPanelTest()
    {
        hostObjects.registerOn(us());
        panel.LoadLayout(periodLayout());
    }
    QString events() const { return recorder.log.join('\n'); }

    fixtures::ScriptedUi ui;
    fixtures::ScriptedHostObjects hostObjects;
    Recorder recorder;
    HeadlessPanel panel{recorder, ui};
};

TEST_F(InputPanelTest, FieldsComeFromTheLayoutInOrder)
{
    EXPECT_EQ(panel.FieldCount(), 7);
    // Name lookup ignores case and gives 0 for an unknown name; FieldName gives empty text past
    // the last field.
    EXPECT_EQ(panel.FieldIndex("TELLEDATO"), 2) << "names ignore case";
    EXPECT_EQ(panel.FieldIndex("missing"), 0);
    EXPECT_EQ(panel.FieldName(3), "tidspunkt");
    EXPECT_EQ(panel.FieldName(8), "");
    EXPECT_EQ(panel.kind(1), Kind::Date);
    EXPECT_EQ(panel.kind(3), Kind::List);
    EXPECT_EQ(panel.kind(4), Kind::Text);
    EXPECT_EQ(panel.kind(5), Kind::Check);
    EXPECT_EQ(panel.kind(6), Kind::Button);
    EXPECT_EQ(panel.LayoutValue(1, "datatype"), "135");
    // Tab order follows the tabindex column, not row order, so Telledato, with tabindex 1, comes
    // first.
    EXPECT_EQ(panel.tabOrder(), (std::vector<int>{2, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(panel.FieldLeft(2), 90);
    EXPECT_EQ(panel.FieldTop(2), 40);
    EXPECT_EQ(panel.FieldHeight(6), 22);
    EXPECT_EQ(events(), "items tidspunkt 2,1;select ...");
    EXPECT_EQ(panel.itemsOf("tidspunkt"), "1:Start av dagen, 2:Slutt av dagen");
    // Buttons do not appear in this listing, and the invisible note field is left out.
    EXPECT_EQ(panel.shown(), "fratelledato=\nTelledato=\ntidspunkt= (disabled)\nkeep=0") << "note is hidden";
}

TEST_F(InputPanelTest, TheFormsOwnChangesRaiseNoEvents)
{
    recorder.log.clear();
    panel.setValue(3, "2");
    panel.setValue(5, "True");
    panel.setEnabled(3, true);
    // An index past the last field is ignored when set and reads back as empty.
    panel.setValue(99, "x");
    EXPECT_EQ(panel.fieldText("tidspunkt"), "tidspunkt=2 [Slutt av dagen]");
    EXPECT_EQ(panel.Value(5), "-1") << "a check box holds -1 or 0";
    EXPECT_EQ(panel.Value(99), "");
    EXPECT_EQ(events(), "");
}

TEST_F(InputPanelTest, TheUsersActionsRaiseEventsExceptOnDisabledFields)
{
    recorder.log.clear();
    panel.choose("tidspunkt", "Start av dagen"); // disabled: nothing
    panel.setEnabled(3, true);
    panel.choose("tidspunkt", "Start av dagen");
    // Typing raises one change per keystroke, so 5.5 gives three events.
    panel.type("Telledato", "5.5");
    // A click on the check box first raises its change, -1 and then 0, and only after it the
    // click.
    panel.click("keep");
    panel.click("keep");
    panel.click("ok");
    EXPECT_EQ(events(), "changed tidspunkt=1\n"
                        "changed Telledato=5\n"
                        "changed Telledato=5.\n"
                        "changed Telledato=5.5\n"
                        "changed keep=-1\n"
                        "clicked keep at 390,350\n"
                        "changed keep=0\n"
                        "clicked keep at 390,350\n"
                        "clicked ok at 320,382");
}

TEST_F(InputPanelTest, EnterClicksTheFocusedOrTheDefaultButtonAndEscapeTheCancelButton)
{
    recorder.log.clear();
    panel.press(KeyEnter, "Telledato");
    panel.press(KeyEscape);
    EXPECT_EQ(events(), "") << "no default or cancel button yet";
    // Enter clicks the focused field when that is a button, otherwise the default button. Escape
    // clicks the cancel button from any field. Once ok is disabled, Enter on a text field does
    // nothing.
    panel.setDefaultButton(panel.FieldIndex("ok"));
    panel.setCancelButton(panel.FieldIndex("cancel"));
    panel.press(KeyEnter, "Telledato");
    panel.press(KeyEnter, "cancel");
    panel.press(KeyEscape, "Telledato");
    panel.setEnabled(panel.FieldIndex("ok"), false);
    panel.press(KeyEnter, "Telledato");
    EXPECT_EQ(events(), "clicked ok at 320,382\nclicked cancel at 410,382\nclicked cancel at 410,382");
}

TEST_F(InputPanelTest, ADateFieldOpensTheHostsCalendarBelowItself)
{
    // With a session, clicking a date field opens the host calendar at the field's value, or at
    // today when the field is empty. The answered date is stored with a change event before the
    // click event.
    panel.setSession(&us());
    panel.setValue(2, "01.04.2024");
    recorder.log.clear();
    hostObjects.answerCalendar(QDate(2024, 4, 20));
    panel.click("Telledato");
    panel.click("fratelledato"); // empty: today, kept
    EXPECT_EQ(hostObjects.log(), "calendar 01.04.2024 at 5850,3900\ncalendar 06.05.2024 at 5850,3450");
    EXPECT_EQ(events(), "changed Telledato=20.04.2024\n"
                        "clicked Telledato at 390,260\n"
                        "changed fratelledato=06.05.2024\n"
                        "clicked fratelledato at 390,230");
}

TEST_F(InputPanelTest, APickFieldDisabledInTheLayoutTakesOnlyPickedValues)
{
    // Both fields use style 6. place is disabled in the layout, yet it stays enabled and becomes
    // read-only: typing into it changes nothing, while clicking it still raises an event.
    const QStringList rows = {"name|label|style|disabled", "place|Sted:|6|1", "other|Annet:|6|0"};
    panel.LoadLayout(rows.join(QChar(7)).replace(QLatin1Char('|'), QChar(6)));
    recorder.log.clear();
    panel.type("place", "A");
    panel.click("place");
    panel.type("other", "B");
    EXPECT_TRUE(panel.Enabled(1));
    EXPECT_TRUE(panel.ReadOnly(1));
    EXPECT_EQ(events(), "clicked place at 300,200\nchanged other=B");
    // The second layout replaces the first, so field 1 is now place; loads counts both loads.
    EXPECT_EQ(panel.loads(), 2);
}

} // namespace
