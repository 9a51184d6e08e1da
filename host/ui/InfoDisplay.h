#pragma once
#include "host/session/HostObject.h"

#include <QString>

class QObject;

namespace host::ui {

// The host's information display (qInfoDisplayLib.qInfoDisplayer): tells
// the user about a subject named by a key, over a window.
class qInfoDisplayer : public HostObject {
public:
    static constexpr const char* ProgId = "qInfoDisplayLib.qInfoDisplayer";

    // window: the window to show it over, by reference as the host passes
    // it; the caller takes back what the call leaves in it.
    virtual void DisplayInfo(Session* us, const QString& key, bool always, QObject*& window, bool modal) = 0;
};

} // namespace host::ui
