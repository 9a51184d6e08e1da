/*
 * Draws an input panel's fields as Qt widgets and carries the user's actions back to the panel.
 * QtInputPanel owns at most one InputPanelView through a guarded pointer, makes it on request and
 * forwards layout loads and field changes to it. The view keeps one set of widgets per field,
 * indexed from field 1, rebuilds them all from the panel's layout, and update pushes a field's
 * visibility, enablement and value into them. Clicks, edits, list choices, Enter, Escape and F4 go
 * back to the panel as userClick, userEdit and userKey.
 */
#include "gui/QtInputPanel.h"

#include "component/common/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

namespace gui {

using component::InputPanel;
using Kind = component::InputPanel::Kind;

QtInputPanel::QtInputPanel(component::InputPanelEvents& events, const component::Ui& ui) : InputPanel(events, ui) {}

// The view's lambdas call this panel through a reference, so deleting the view here keeps them
// from reaching a destroyed panel; the QPointer is null if Qt already deleted the view with its
// parent.
QtInputPanel::~QtInputPanel() { delete m_view.data(); }

QtInputPanel& QtInputPanel::of(InputPanel& panel)
{
    // Throws instead of returning null, so callers can use the reference directly; a panel of any
    // other kind fails here.
    auto* qt = dynamic_cast<QtInputPanel*>(&panel);
    if (!qt)
        throw std::logic_error("not a Qt input panel");
    return *qt;
}

InputPanelView* QtInputPanel::createView(QWidget* parent)
{
    // The earlier view is deleted before the new one is made, so at most one view exists at a
    // time.
    delete m_view.data();
    m_view = new InputPanelView(*this, parent);
    return m_view;
}

void QtInputPanel::layoutLoaded()
{
    if (m_view)
        m_view->rebuild();
}

void QtInputPanel::fieldChanged(int field)
{
    if (m_view)
        m_view->update(field);
}

QPoint QtInputPanel::screenPos(int field) const
{
    // The bottom-left corner of the field in panel coordinates: a field at left 100, top 40 and
    // height 20 gives (100, 60). That point is mapped to the screen when a view exists and
    // returned unmapped otherwise.
    const QPoint corner(FieldLeft(field), FieldTop(field) + FieldHeight(field));
    return m_view ? m_view->mapToGlobal(corner) : corner;
}

InputPanelView::InputPanelView(QtInputPanel& panel, QWidget* parent) : QWidget(parent), m_panel(panel)
{
    rebuild();
}

QWidget* InputPanelView::fieldWidget(int field) const
{
    // Fields are numbered from 1, so field 1 is at index 0; field 0, a negative field or one past
    // the count gives null.
    return field >= 1 && field <= int(m_widgets.size()) ? m_widgets[size_t(field - 1)].field.data() : nullptr;
}

QWidget* InputPanelView::pickButton(int field) const
{
    return field >= 1 && field <= int(m_widgets.size()) ? m_widgets[size_t(field - 1)].pick.data() : nullptr;
}

QLabel* InputPanelView::caption(int field) const
{
    return field >= 1 && field <= int(m_widgets.size()) ? m_widgets[size_t(field - 1)].caption.data() : nullptr;
}

void InputPanelView::rebuild()
{
    // Deletes the widgets of the previous layout; QPointer gives null for any that Qt already
    // destroyed, and deleting null does nothing.
    for (const Widgets& w : m_widgets) {
        delete w.field.data();
        delete w.pick.data();
        delete w.caption.data();
    }
    // One empty slot per field, so that p_Build can index by field - 1.
    m_widgets.assign(size_t(m_panel.FieldCount()), Widgets{});
    for (int field = 1; field <= m_panel.FieldCount(); ++field)
        p_Build(field);
    // Chains the tab order along the panel's tabOrder and skips fields without a widget, so the
    // chain is not broken by a gap.
    QWidget* previous = nullptr;
    for (int field : m_panel.tabOrder()) {
        QWidget* widget = fieldWidget(field);
        if (previous && widget)
            setTabOrder(previous, widget);
        if (widget)
            previous = widget;
    }
    // Updates run only after every widget exists, so each field shows its current state from the
    // start.
    for (int field = 1; field <= m_panel.FieldCount(); ++field)
        update(field);
}

void InputPanelView::p_Build(int field)
{
    Widgets& w = m_widgets[size_t(field - 1)];
    const QRect place(m_panel.FieldLeft(field), m_panel.FieldTop(field), m_panel.FieldWidth(field),
                      m_panel.FieldHeight(field));
    const Kind kind = m_panel.kind(field);
    QRect fieldPlace = place;
    switch (kind) {
    case Kind::Button: {
        auto* button = new QPushButton(m_panel.label(field), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, field] { m_panel.userClick(field); });
        w.field = button;
        break;
    }
    case Kind::Check: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::clicked, this, [this, field] { m_panel.userClick(field); });
        w.field = box;
        break;
    }
    case Kind::List: {
        auto* list = new QComboBox(this);
        // activated fires only on a user's choice, not on the setCurrentIndex in update, so a
        // refresh is not sent back as an edit. An index outside the panel's items is ignored.
        connect(list, &QComboBox::activated, this, [this, field](int index) {
            const auto& items = m_panel.items(field);
            if (index >= 0 && index < int(items.size()))
                m_panel.userEdit(field, items[size_t(index)].value);
        });
        w.field = list;
        break;
    }
    case Kind::Text:
    case Kind::Pick:
    case Kind::Date: {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { m_panel.userEdit(field, text); });
        w.field = edit;
        // Pick and date fields give up a square at their right end for the pick button, its side
        // being the field's height. For example, width 120 and height 20 leave the edit 100 wide,
        // with the 20-wide button starting at left + 100.
        if (kind != Kind::Text) {
            const int side = std::max(place.height(), 1);
            fieldPlace.setWidth(std::max(place.width() - side, 1));
            auto* pick = new QToolButton(this);
            pick->setText(QStringLiteral("…"));
            pick->setFocusPolicy(Qt::NoFocus);
            pick->setGeometry(place.right() - side + 1, place.top(), side, place.height());
            connect(pick, &QToolButton::clicked, this, [this, field] { m_panel.userClick(field); });
            // The filter turns F4 in the edit into a pick click; the property tells eventFilter
            // which field the key came from.
            edit->installEventFilter(this);
            edit->setProperty("panelField", field);
            w.pick = pick;
        }
        break;
    }
    }
    w.field->setGeometry(fieldPlace);
    w.field->setObjectName(m_panel.FieldName(field));
    // Push buttons show their label on themselves. Other fields get a right-aligned caption from x
    // 2 to 4 pixels before the field, with the field as buddy so the caption's mnemonic focuses
    // it.
    if (kind != Kind::Button && !m_panel.label(field).isEmpty()) {
        auto* caption = new QLabel(m_panel.label(field), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(2, place.top(), std::max(place.left() - 6, 1), place.height());
        caption->setBuddy(w.field);
        w.caption = caption;
    }
}

void InputPanelView::update(int field)
{
    QWidget* widget = fieldWidget(field);
    // m_updating keeps a nested update from starting while this one is still setting widgets.
    if (!widget || m_updating)
        return;
    m_updating = true;
    const Widgets& w = m_widgets[size_t(field - 1)];
    const bool visible = m_panel.Visible(field);
    const bool enabled = m_panel.Enabled(field);
    // Visibility and enablement apply to the field, its pick button and its caption together.
    for (QWidget* part : {w.field.data(), w.pick.data(), static_cast<QWidget*>(w.caption.data())}) {
        if (!part)
            continue;
        part->setVisible(visible);
        part->setEnabled(enabled);
    }
    const QString value = m_panel.Value(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setReadOnly(m_panel.ReadOnly(field));
        // Text is set only when it differs, so the cursor is not reset while the user is typing.
        if (edit->text() != value)
            edit->setText(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(component::Grid::isChecked(value));
    else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        const auto& items = m_panel.items(field);
        // The list is refilled only when its texts differ from the panel's items; otherwise the
        // existing entries stay.
        bool same = list->count() == int(items.size());
        for (int i = 0; same && i < list->count(); ++i)
            same = list->itemText(i) == items[size_t(i)].text;
        if (!same) {
            list->clear();
            for (const InputPanel::Item& item : items)
                list->addItem(item.text);
        }
        // The current entry is the first item whose value equals the field's value. No match gives
        // -1, which leaves the combo box with nothing selected.
        int current = -1;
        for (int i = 0; i < int(items.size()) && current < 0; ++i)
            if (items[size_t(i)].value == value)
                current = i;
        list->setCurrentIndex(current);
    }
    m_updating = false;
}

int InputPanelView::p_FocusField() const
{
    // Returns 0 when focus is on a pick button, a caption or nothing at all.
    const QWidget* focus = focusWidget();
    for (int field = 1; field <= int(m_widgets.size()); ++field)
        if (focus && fieldWidget(field) == focus)
            return field;
    return 0;
}

void InputPanelView::keyPressEvent(QKeyEvent* event)
{
    // Only Return, Enter and Escape are offered to the panel. The base class gets these keys when
    // the panel declines them, and it gets every other key.
    int code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = component::KeyEnter;
    else if (event->key() == Qt::Key_Escape)
        code = component::KeyEscape;
    if (code && m_panel.userKey(code, p_FocusField()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool InputPanelView::eventFilter(QObject* object, QEvent* event)
{
    // F4 in a pick or date edit acts like a click on its pick button, and the key is consumed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        m_panel.userClick(object->property("panelField").toInt());
        return true;
    }
    return QWidget::eventFilter(object, event);
}

} // namespace gui
