#pragma once
#include "component/sheet/Controls.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace gui {

// Widgets that mirror a window's simple controls (component/sheet/Controls.h)
// and hand the user's input back to them and to the form's handler.
QLabel* bindLabel(component::Label& label, QWidget* parent, const QString& name);
// changed runs as the user types (may be empty); lostFocus when the focus leaves.
QLineEdit* bindTextBox(component::TextBox& box, QWidget* parent, const QString& name, std::function<void()> changed,
                       std::function<void()> lostFocus);
QCheckBox* bindCheckBox(component::CheckBox& box, QWidget* parent, const QString& name, std::function<void()> click);
QComboBox* bindComboBox(component::ComboBox& box, QWidget* parent, const QString& name, std::function<void()> click);

} // namespace gui
