#pragma once
#include "gui/FormView.h"

namespace component {
class frmDoubleCount;
}

namespace gui {

// The fixed double-count dialog: the earlier count, the new count, the four
// ways of combining them and the result, "for all" and OK.
class frmDoubleCountView : public FormView {
    Q_OBJECT
public:
    frmDoubleCountView(component::frmDoubleCount& form, QWidget* parent);

    // A scanner's next code and Enter must not resolve the double count.
    bool isQuestion() const override { return true; }
};

void registerFrmDoubleCountView();

} // namespace gui
