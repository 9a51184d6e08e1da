#pragma once
#include "gui/FormView.h"

namespace component {
class Control;
class frmCount;
} // namespace component

namespace gui {

// The count sheet's window: the command bars and menus of the menu service,
// a strip with the count date, its "..." button, the time of day, the
// warning days and the two check boxes, the grid of count lines, and the
// status bar. Every widget mirrors a control of the form and hands the
// user's input to the form's handlers.
class frmCountView : public FormView {
    Q_OBJECT
public:
    frmCountView(component::frmCount& form, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Tells the form where its controls lie, in twips.
    void reportGeometry();

    // Scanner first: the empty line's item cell has the keyboard.
    void focusEmptyLine();

    component::frmCount& m_sheet;
    bool m_focusPlaced = false;
    QList<std::pair<QWidget*, component::Control*>> m_placed;
};

void registerFrmCountView();

} // namespace gui
