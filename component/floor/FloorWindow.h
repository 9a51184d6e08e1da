#pragma once
#include "host/session/HostObject.h"

namespace component {
class SheetContext;
}

namespace component::floor {

class FloorServer;
class LiveIntake;

// The "Mobiltelling" window: the address and its QR code, the pairing code,
// the certificate's fingerprint, the paired devices (to revoke) and what
// each has sent. The server runs while it is open, and the counts that
// arrive go into the sheet (the intake, ticked by the window). The Qt
// program supplies it (gui/).
class FloorWindow : public host::HostObject {
public:
    static constexpr const char* ProgId = "Mobiltelling.FloorWindow";
    // Returns when the user closes the window.
    virtual void Show(FloorServer& server, LiveIntake& intake) = 0;
};

// The sheet's command "mobiltelling": the server on the hand terminal's drop
// folder for the session's user, over TLS on all addresses (the port from
// the settings, else the standard one), shown in its window; arriving
// counts go into the sheet through its hand-terminal import, the summary
// shown only when rows were rejected. Raises host::Error when the folder or
// the certificate cannot be used.
void openFloorWindow(SheetContext& sheet);

} // namespace component::floor
