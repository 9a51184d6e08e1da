/*
 * Creates Qt widgets that mirror the simple logic controls and pass user input back to them. Each
 * bind function copies the control's state into a new widget and connects the control's changed
 * signal so the widget follows later changes. It also connects the widget's user signal so the
 * control is updated first and the form's handler runs after it. The widget is the context of
 * every connection, so the connections end when it is destroyed.
 */
#include "gui/ControlBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace gui {

namespace {

// Runs a handler when a widget loses the keyboard focus.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    // The event is passed on after the handler runs, so the widget still gets its own focus-out
    // handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

QLabel* bindLabel(component::Label& label, QWidget* parent, const QString& name)
{
    auto* widget = new QLabel(label.Caption(), parent);
    widget->setObjectName(name);
    QObject::connect(&label, &component::Control::changed, widget, [widget, &label] {
        widget->setText(label.Caption());
        widget->setEnabled(label.Enabled());
    });
    return widget;
}

QLineEdit* bindTextBox(component::TextBox& box, QWidget* parent, const QString& name, std::function<void()> changed,
                       std::function<void()> lostFocus)
{
    auto* widget = new QLineEdit(box.Text(), parent);
    widget->setObjectName(name);
    QObject::connect(&box, &component::Control::changed, widget, [widget, &box] {
        // The text is compared first, so a change echoed back from the user's own typing does not
        // reset the text and jump the cursor.
        if (widget->text() != box.Text())
            widget->setText(box.Text());
        widget->setEnabled(box.Enabled());
    });
    // textEdited fires only for the user's edits, not for setText, so the update above does not
    // loop back into the control.
    QObject::connect(widget, &QLineEdit::textEdited, widget, [&box, changed](const QString& text) {
        box.setText(text);
        if (changed)
            changed();
    });
    // The filter is a child of the widget and is deleted with it.
    widget->installEventFilter(new FocusOutFilter(widget, std::move(lostFocus)));
    return widget;
}

QCheckBox* bindCheckBox(component::CheckBox& box, QWidget* parent, const QString& name, std::function<void()> click)
{
    auto* widget = new QCheckBox(box.Caption(), parent);
    widget->setObjectName(name);
    widget->setChecked(box.Value());
    widget->setEnabled(box.Enabled());
    QObject::connect(&box, &component::Control::changed, widget, [widget, &box] {
        widget->setText(box.Caption());
        widget->setChecked(box.Value());
        widget->setEnabled(box.Enabled());
    });
    QObject::connect(widget, &QCheckBox::clicked, widget, [&box, click](bool checked) {
        box.setValue(checked);
        click();
    });
    return widget;
}

QComboBox* bindComboBox(component::ComboBox& box, QWidget* parent, const QString& name, std::function<void()> click)
{
    auto* widget = new QComboBox(parent);
    widget->setObjectName(name);
    // Items are rebuilt only when they really differ, and the signal blockers keep refills and
    // index changes from emitting the combo's own signals.
    const auto follow = [widget, &box] {
        QStringList items;
        for (int i = 0; i < box.ListCount(); ++i)
            items << box.List(i);
        QStringList shown;
        for (int i = 0; i < widget->count(); ++i)
            shown << widget->itemText(i);
        if (shown != items) {
            const QSignalBlocker block(widget);
            widget->clear();
            widget->addItems(items);
        }
        if (widget->currentIndex() != box.ListIndex()) {
            const QSignalBlocker block(widget);
            widget->setCurrentIndex(box.ListIndex());
        }
        widget->setEnabled(box.Enabled());
    };
    // This runs once now to fill the widget, then again on every change of the control.
    follow();
    QObject::connect(&box, &component::Control::changed, widget, follow);
    // activated fires only on the user's choice. When setListIndex raises changed, follow then
    // finds the index already equal and leaves it alone.
    QObject::connect(widget, &QComboBox::activated, widget, [&box, click](int index) {
        box.setListIndex(index);
        click();
    });
    return widget;
}


} // namespace gui
