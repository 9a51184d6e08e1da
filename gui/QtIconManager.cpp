/*
 * Sets a window's icon from a picture key. The form's view takes the icon when it has one,
 * otherwise the application does. A key without an icon changes nothing.
 */
#include "gui/QtIconManager.h"

#include "component/common/Form.h"
#include "gui/FormView.h"
#include "gui/QtMenuService.h"
#include "gui/QtUi.h"

#include <QApplication>
#include <QIcon>

namespace gui {

void QtIconManager::SetIcon(int hWnd, const QString& iconKey)
{
    const QIcon icon = QtMenuService::iconOf(iconKey);
    if (icon.isNull())
        return;
    const component::Form* form = component::Form::fromHandle(hWnd);
    if (FormView* view = form ? m_ui.viewOf(*form) : nullptr)
        view->setWindowIcon(icon);
    else
        QApplication::setWindowIcon(icon);
}

} // namespace gui
