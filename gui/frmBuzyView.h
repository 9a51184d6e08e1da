#pragma once
#include "gui/FormView.h"

namespace component {
class frmBuzy;
}

namespace gui {

// A small fixed window with its explanation above a progress bar, no close
// box, not in the task bar.
class frmBuzyView : public FormView {
    Q_OBJECT
public:
    frmBuzyView(component::frmBuzy& form, QWidget* parent);
};

void registerFrmBuzyView();

} // namespace gui
