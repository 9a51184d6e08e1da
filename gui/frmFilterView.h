#pragma once
#include "gui/FormView.h"

namespace component {
class frmFilter;
}

namespace gui {

// The filter dialog: a small fixed tool window that its input panel fills.
class frmFilterView : public FormView {
    Q_OBJECT
public:
    frmFilterView(component::frmFilter& form, QWidget* parent);
};

void registerFrmFilterView();

} // namespace gui
