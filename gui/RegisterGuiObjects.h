#pragma once

namespace host {
class Session;
}

namespace gui {

class QtUi;

// Registers the host objects that show something (search, ...) with their
// Qt versions, on the session the program runs.
void registerGuiObjects(host::Session& us, QtUi& ui);

} // namespace gui
