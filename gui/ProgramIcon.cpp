/*
 * Theme icon under the desktop id, else the built-in resource copy.
 */
#include "gui/ProgramIcon.h"

namespace gui {

QIcon programIcon()
{
    return QIcon::fromTheme(QStringLiteral(STORAGECOUNT_APP_ID), QIcon(QStringLiteral(":/icons/storagecount.svg")));
}

} // namespace gui
