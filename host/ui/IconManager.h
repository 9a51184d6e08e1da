#pragma once
#include "host/session/HostObject.h"

#include <QString>

namespace host::ui {

// The host's icon manager (qIconManagerlib.qIconManager): gives a window
// (by handle) the icon of a key ("QEL").
class qIconManager : public HostObject {
public:
    static constexpr const char* ProgId = "qIconManagerlib.qIconManager";

    virtual void SetIcon(int hWnd, const QString& iconKey) = 0;
};

} // namespace host::ui
