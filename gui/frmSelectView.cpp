/*
 * Builds the frameless Qt dialog for a frmSelect form around that form's list grid, and registers
 * its factory under the name "frmSelect".
 */
#include "gui/frmSelectView.h"

#include "component/common/frmSelect.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/Views.h"

#include <QVBoxLayout>

namespace gui {

frmSelectView::frmSelectView(component::frmSelect& form, QWidget* parent)
    : FormView(form, parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    GridView* list = QtGrid::of(form.list()).createView(this);
    layout->addWidget(list);
    setFocusProxy(list);
}

void registerFrmSelectView()
{
    registerView(QStringLiteral("frmSelect"), [](component::Form& form, QWidget* parent) -> FormView* {
        // The cast holds only for a form of type frmSelect, the one name this factory is
        // registered under.
        return new frmSelectView(static_cast<component::frmSelect&>(form), parent);
    });
}

} // namespace gui
