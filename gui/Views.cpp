/*
 * Keeps a registry of view factories keyed by form name, in a function-local static hash. The
 * registration functions fill it, and createView looks up the form's name and calls the matching
 * factory with the form and its parent.
 */
#include "gui/Views.h"

#include "component/common/Form.h"
#include "gui/FormView.h"
#include "gui/frmBuzyView.h"
#include "gui/frmCountView.h"
#include "gui/frmDoubleCountView.h"
#include "gui/frmFilterView.h"
#include "gui/frmNullTelling_2View.h"
#include "gui/frmReadView.h"
#include "gui/frmSelectStorageView.h"
#include "gui/frmSelectView.h"

#include <QHash>
#include <stdexcept>

namespace gui {

namespace {
QHash<QString, ViewFactory>& factories()
{
    static QHash<QString, ViewFactory> all;
    return all;
}
} // namespace

// QHash::insert replaces a factory already registered under the same name, so the last
// registration wins.
void registerView(const QString& formName, ViewFactory factory) { factories().insert(formName, std::move(factory)); }

FormView* createView(component::Form& form, QWidget* parent)
{
    const auto it = factories().constFind(form.name());
    // A form whose name was never registered is a programming error here, not a user error.
    if (it == factories().constEnd())
        throw std::logic_error("no view for the window " + form.name().toStdString());
    return (*it)(form, parent);
}

void registerStandardViews()
{
    // Each of these calls adds the factory for its own form name.
    registerFrmBuzyView();
    registerFrmCountView();
    registerFrmDoubleCountView();
    registerFrmFilterView();
    registerFrmNullTelling_2View();
    registerFrmReadView();
    registerFrmSelectView();
    registerFrmSelectStorageView();
}

} // namespace gui
