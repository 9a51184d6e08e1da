#pragma once
#include "host/ui/IconManager.h"

namespace gui {

class QtUi;

// The icon manager of the Qt program: the window's view gets the icon of
// the key; a window not shown yet leaves it to the program, whose icon every
// window without one of its own shows.
class QtIconManager : public host::ui::qIconManager {
public:
    explicit QtIconManager(QtUi& ui) : m_ui(ui) {}
    void SetIcon(int hWnd, const QString& iconKey) override;

private:
    QtUi& m_ui;
};

} // namespace gui
