#include "component/floor/FloorWindow.h"

#include "component/floor/FloorServer.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

namespace component::floor {

void openFloorWindow(host::Session& us)
{
    auto window = us.create<FloorWindow>(QString::fromLatin1(FloorWindow::ProgId));
    host::settings::SettingsStore store;
    FloorServerOptions options;
    // The window's port: "Port" under [Server] in Mobiltelling.ini.
    bool ok = false;
    const int port = store.read(QStringLiteral("Mobiltelling"), QStringLiteral("Server"), QStringLiteral("Port")).toInt(&ok);
    if (ok && port >= 0 && port <= 65535)
        options.port = quint16(port);
    options.user = us.getprop(QStringLiteral("user_name"), QString()).toString();
    FloorServer server(us, store, options);
    window->Show(server);
}

} // namespace component::floor
