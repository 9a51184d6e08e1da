#include "gui/RegisterGuiObjects.h"

#include "gui/SearchDialog.h"
#include "host/session/Session.h"

namespace gui {

void registerGuiObjects(host::Session& us, QtUi& ui)
{
    us.registerObject(QStringLiteral("QSoekLib.QSoek"), [&ui] { return std::make_unique<QtSearch>(ui); });
}

} // namespace gui
