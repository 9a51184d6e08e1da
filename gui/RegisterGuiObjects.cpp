/*
 * Fills the session's registry of object names with factories that build the Qt versions of the
 * host's display objects: search, calendar, menu service, icon manager, info display, report, hand
 * terminal settings, floor window and smart search. Each call pairs a name with a lambda that
 * makes a fresh object whenever the session asks for one.
 */
#include "gui/RegisterGuiObjects.h"

#include "gui/QtCalendar.h"
#include "gui/QtFloorWindow.h"
#include "gui/QtHandTerminalSettings.h"
#include "gui/QtIconManager.h"
#include "gui/QtInfoDisplayer.h"
#include "gui/QtMenuService.h"
#include "gui/QtReport.h"
#include "gui/QtSmartSearch.h"
#include "gui/SearchDialog.h"
#include "host/session/Session.h"

namespace gui {

void registerGuiObjects(host::Session& us, QtUi& ui)
{
    // The factories for search, icon manager and smart search capture ui by reference, so the QtUi
    // must outlive every call the session makes to them.
    us.registerObject(QStringLiteral("QSoekLib.QSoek"), [&ui] { return std::make_unique<QtSearch>(ui); });
    us.registerObject(QString::fromLatin1(QtCalendar::ProgId), [] { return std::make_unique<QtCalendar>(); });
    us.registerObject(QString::fromLatin1(QtMenuService::ProgId), [] { return std::make_unique<QtMenuService>(); });
    us.registerObject(QString::fromLatin1(QtIconManager::ProgId), [&ui] { return std::make_unique<QtIconManager>(ui); });
    us.registerObject(QString::fromLatin1(QtInfoDisplayer::ProgId), [] { return std::make_unique<QtInfoDisplayer>(); });
    us.registerObject(QString::fromLatin1(QtReport::ProgId), [] { return std::make_unique<QtReport>(); });
    us.registerObject(QString::fromLatin1(QtHandTerminalSettings::ProgId),
                      [] { return std::make_unique<QtHandTerminalSettings>(); });
    us.registerObject(QString::fromLatin1(QtFloorWindow::ProgId), [] { return std::make_unique<QtFloorWindow>(); });
    us.registerObject(QString::fromLatin1(QtSmartSearch::ProgId), [&ui] { return std::make_unique<QtSmartSearch>(ui); });
}

} // namespace gui
