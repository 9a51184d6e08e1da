#pragma once
#include "component/common/Grid.h" // the key codes KeyEnter, KeyEscape

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace host {
class Session;
}

namespace component {

class InputPanel;
class Ui;

// The events of an input panel, implemented by the form that owns it. Fields
// are numbered from 1 in layout order; events come only from the user's
// actions, never from the form's own setValue.
class InputPanelEvents {
public:
    virtual ~InputPanelEvents() = default;

    // The user changed the field's value: a keystroke in a text field, an
    // item chosen in a list, a check box ticked or cleared, a date picked.
    virtual void ValueChanged(InputPanel& panel, int field, const QString& value) {}
    // A push button, a check box (after its value changed) or the pick
    // button of a field (also F4 in it). at: the field's bottom-left corner
    // on the screen, in pixels.
    virtual void FieldClicked(InputPanel& panel, int field, QPoint at) {}
    // A list with a "combo" definition wants its items; raised once for each
    // such list when the layout has been loaded.
    virtual void ListItemsRequired(InputPanel& panel, int field) {}
};

// The input panel control: fields built from a latDx layout (one field per
// entry, columns name, label, datatype, visible, style, left, top, width,
// height, tabindex, disabled, combo). The panel holds the fields and their
// values; the platform (the Qt widget, or the headless panel of the tests)
// draws them and drives the user's actions through the user...() routines,
// so both behave alike.
class InputPanel {
public:
    // What a field is, from its layout entry: style "8" a push button, "1" a
    // check box ("-1" ticked, "0" not), "2" (or a "combo" definition) a list
    // of "value\ttext" items whose value is the chosen item's value, "6" a
    // text with a pick button, datatype "135" a date that the host's
    // calendar picks; anything else a plain text. "disabled" "1" in the
    // layout disables a field; on a pick or date field it only stops typing,
    // so that its value can only be picked.
    enum class Kind { Text, List, Check, Button, Pick, Date };

    struct Item {
        QString value;
        QString text;
    };

    struct Field {
        QString name;
        QString label;
        Kind kind = Kind::Text;
        QRect geometry; // pixels within the panel
        int tabIndex = 0;
        bool visible = true;
        bool enabled = true;
        bool readOnly = false;
        QString value;
        std::vector<Item> items;
        QStringList layoutRow; // the entry's cells, by layout column
    };

    InputPanel(InputPanelEvents& events, const Ui& ui);
    virtual ~InputPanel() = default;
    InputPanel(const InputPanel&) = delete;
    InputPanel& operator=(const InputPanel&) = delete;

    InputPanelEvents& events() const { return m_events; }

    // Replaces every field by those of the layout text, then asks for the
    // items of the lists that have a "combo" definition.
    void LoadLayout(const QString& layout);

    int FieldCount() const { return int(m_fields.size()); }
    // The field's number (from 1) by its name, ignoring case; 0 when none.
    int FieldIndex(const QString& name) const;
    // Empty for a number that is no field.
    QString FieldName(int field) const;
    // The field's cell in the named layout column ("combo", "datatype").
    QString LayoutValue(int field, const QString& column) const;
    Kind kind(int field) const;
    QString label(int field) const;
    bool Visible(int field) const;
    // The fields in tab order (tabindex, then layout order).
    std::vector<int> tabOrder() const;

    // Reading or setting a field that does not exist gives "" / does nothing.
    QString Value(int field) const;
    // A check box takes "-1" for any true or non-zero value, else "0".
    void setValue(int field, const QString& value);
    // "value" + tab + "text"; a text without a tab is both.
    void AddItem(int field, const QString& item);
    const std::vector<Item>& items(int field) const;
    // The text of the list item holding the field's value; else the value.
    QString shownText(int field) const;

    bool Enabled(int field) const;
    void setEnabled(int field, bool enabled);
    // A pick or date field that only takes picked values.
    bool ReadOnly(int field) const;

    // Place and size within the panel, in pixels.
    int FieldLeft(int field) const;
    int FieldTop(int field) const;
    int FieldWidth(int field) const;
    int FieldHeight(int field) const;

    // Enter clicks the default button (unless a push button has the focus);
    // Escape clicks the cancel button. 0: none.
    void setDefaultButton(int field) { m_defaultButton = field; }
    void setCancelButton(int field) { m_cancelButton = field; }
    int defaultButton() const { return m_defaultButton; }
    int cancelButton() const { return m_cancelButton; }

    // The session whose calendar (qelcallib.qelcal) date fields open; without
    // one the pick button of a date only raises FieldClicked.
    void setSession(host::Session* us) { m_us = us; }

    // --- The user's actions, raised by the platform control; ignored on a
    // field that is disabled or not there ---
    // Typed text, or the value of the list item chosen.
    void userEdit(int field, const QString& value);
    // A push button, a check box (toggles it) or a field's pick button (a
    // date opens the calendar first).
    void userClick(int field);
    // Enter or Escape while the field has the focus (0: none); true when
    // the panel used the key.
    bool userKey(int keyCode, int focusField);

protected:
    // The platform follows each change.
    virtual void layoutLoaded() = 0;
    virtual void fieldChanged(int field) = 0;
    // The field's bottom-left corner on the screen, in pixels.
    virtual QPoint screenPos(int field) const = 0;

private:
    Field* p_Field(int field);
    const Field* p_Field(int field) const;
    Field* p_UsableField(int field);
    void p_PickDate(int field);
    void p_Raise(int field, const QString& value);

    InputPanelEvents& m_events;
    const Ui& m_ui;
    host::Session* m_us = nullptr;
    QStringList m_columns;
    std::vector<Field> m_fields;
    int m_defaultButton = 0;
    int m_cancelButton = 0;
};

} // namespace component
