#pragma once
#include "gui/FormView.h"

namespace component {
class frmNullTelling_2;
}

namespace gui {

// The zero-count dialog: the period's panel on top, the storage and the
// location lists side by side with their select-all boxes under them, the
// exclude-zero box and the buttons at the bottom. Resizable; the lists grow.
class frmNullTelling_2View : public FormView {
    Q_OBJECT
public:
    frmNullTelling_2View(component::frmNullTelling_2& form, QWidget* parent);
};

void registerFrmNullTelling_2View();

} // namespace gui
