/*
 * Opens the Mobiltelling window for a sheet. It reads the port and builds the server for the
 * session's user, plus a LiveIntake that runs the hand-terminal import. Landed counts are wired
 * into that intake before the window is shown.
 */
#include "component/floor/FloorWindow.h"

#include "component/floor/FloorServer.h"
#include "component/floor/LiveIntake.h"
#include "component/import/HandTerminalImport.h"
#include "component/import/ImportEnd.h"
#include "component/import/TerminalAnswers.h"
#include "component/sheet/SheetContext.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/TerminalSettings.h"

namespace component::floor {

void openFloorWindow(SheetContext& sheet)
{
    host::Session& us = *sheet.us();
    auto window = us.create<FloorWindow>(QString::fromLatin1(FloorWindow::ProgId));
    host::settings::SettingsStore store;
    FloorServerOptions options;
    // The window's port: "Port" under [Server] in Mobiltelling.ini.
    bool ok = false;
    const int port =
        store.read(QStringLiteral("Mobiltelling"), QStringLiteral("Server"), QStringLiteral("Port")).toInt(&ok);
    // A port that is not a number or is out of range leaves the default 8443.
    if (ok && port >= 0 && port <= 65535)
        options.port = quint16(port);
    options.user = us.getprop(QStringLiteral("user_name"), QString()).toString();
    // The server and the intake live on this stack frame, so they run only until Show returns when
    // the window closes.
    FloorServer server(us, store, options);
    LiveIntake intake(host::terminal::TerminalSettings::load(store).settleSeconds, [&sheet] {
        const ImportOutcome outcome = HandTerminalImport(sheet).run(TerminalAnswers::askUser());
        if (outcome.rejected > 0)
            ShowImportOutcome(sheet, outcome);
    });
    server.api().onCountsLanded = [&intake](const QString&, int) { intake.landed(QDateTime::currentDateTime()); };
    window->Show(server, intake);
}

} // namespace component::floor
