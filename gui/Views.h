#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace component {
class Form;
}

namespace gui {

class FormView;

// The view of each kind of window, by the form's name ("frmSelect"). A
// window's view file offers a registration function; registerStandardViews
// calls all of them, so the Qt Ui can show any window of the component.
using ViewFactory = std::function<FormView*(component::Form& form, QWidget* parent)>;

void registerView(const QString& formName, ViewFactory factory);
// A new view of the form; throws std::logic_error when its kind has none.
FormView* createView(component::Form& form, QWidget* parent);
void registerStandardViews();

} // namespace gui
