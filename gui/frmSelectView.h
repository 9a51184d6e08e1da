#pragma once
#include "gui/FormView.h"

namespace component {
class frmSelect;
}

namespace gui {

// The borderless pop-up: the list fills it and takes the focus.
class frmSelectView : public FormView {
    Q_OBJECT
public:
    frmSelectView(component::frmSelect& form, QWidget* parent);
};

void registerFrmSelectView();

} // namespace gui
