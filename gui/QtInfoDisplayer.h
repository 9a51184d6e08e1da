#pragma once
#include "host/ui/InfoDisplay.h"

namespace gui {

// The information display of the Qt program: a notice about a subject in
// the status bar of the window it is told over, its detail as the tip.
class QtInfoDisplayer : public host::ui::qInfoDisplayer {
public:
    void DisplayInfo(host::Session* us, const QString& key, bool always, QObject*& window, bool modal) override;
};

} // namespace gui
