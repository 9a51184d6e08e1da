#pragma once
#include "host/session/HostObject.h"
#include "host/terminal/DropFolder.h"
#include "host/terminal/TerminalSettings.h"

#include <functional>

namespace host::terminal {

// The hand-terminal library's settings dialog: the drop folder and the
// column order of files without field names, beside how many files and
// counts are waiting. The Qt program supplies it (gui/).
class qHandTerminalSettings : public HostObject {
public:
    static constexpr const char* ProgId = "qHandTerminallib.qHandTerminalSettings";
    // What is waiting under the settings being edited.
    using Waiting = std::function<WaitingCounts(const TerminalSettings&)>;

    // True when the user took the settings (changed in place).
    virtual bool Show(TerminalSettings& settings, const Waiting& waiting) = 0;
};

} // namespace host::terminal
