#pragma once
#include "host/session/HostObject.h"

namespace host {
class Session;
}

namespace component::floor {

class FloorServer;

// The "Mobiltelling" window: the address and its QR code, the pairing code,
// the certificate's fingerprint, the paired devices (to revoke) and what
// each has sent. The server runs while it is open. The Qt program supplies
// it (gui/).
class FloorWindow : public host::HostObject {
public:
    static constexpr const char* ProgId = "Mobiltelling.FloorWindow";
    // Returns when the user closes the window.
    virtual void Show(FloorServer& server) = 0;
};

// The sheet's command "mobiltelling": the server on the hand terminal's drop
// folder for the session's user, over TLS on all addresses (the port from
// the settings, else the standard one), shown in its window. Raises
// host::Error when the folder or the certificate cannot be used.
void openFloorWindow(host::Session& us);

} // namespace component::floor
