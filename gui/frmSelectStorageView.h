#pragma once
#include "gui/FormView.h"

namespace component {
class frmSelectStorage;
}

namespace gui {

// The fixed storage choice: the list, "do not show again", OK and Cancel.
class frmSelectStorageView : public FormView {
    Q_OBJECT
public:
    frmSelectStorageView(component::frmSelectStorage& form, QWidget* parent);
};

void registerFrmSelectStorageView();

} // namespace gui
