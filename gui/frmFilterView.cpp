/*
 * Builds the filter dialog as a fixed tool window that holds only the view of the form's input
 * panel. The panel is the window's focus proxy, and the first field in the panel's tab order gets
 * the keyboard.
 */
#include "gui/frmFilterView.h"

#include "component/filter/frmFilter.h"
#include "gui/QtInputPanel.h"
#include "gui/Views.h"

#include <QVBoxLayout>

namespace gui {

frmFilterView::frmFilterView(component::frmFilter& form, QWidget* parent)
    : FormView(form, parent,
               Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    InputPanelView* panel = QtInputPanel::of(form.panel()).createView(this);
    layout->addWidget(panel);
    setFixedSize(size());
    setFocusProxy(panel);
    // With an empty tab order, field 0 is asked for instead. If fieldWidget returns null, no focus
    // is set.
    if (QWidget* first = panel->fieldWidget(form.panel().tabOrder().empty() ? 0 : form.panel().tabOrder().front()))
        first->setFocus();
}

void registerFrmFilterView()
{
    registerView(QStringLiteral("frmFilter"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmFilterView(static_cast<component::frmFilter&>(form), parent);
    });
}

} // namespace gui
