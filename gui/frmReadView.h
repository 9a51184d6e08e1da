#pragma once
#include "gui/FormView.h"

namespace component {
class frmRead;
}

namespace gui {

// The read-parameters dialog: the grid of settings and previews, OK, Cancel
// and help.
class frmReadView : public FormView {
    Q_OBJECT
public:
    frmReadView(component::frmRead& form, QWidget* parent);
};

void registerFrmReadView();

} // namespace gui
