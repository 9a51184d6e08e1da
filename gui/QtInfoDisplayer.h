#pragma once
#include "host/ui/InfoDisplay.h"

namespace gui {

// The information display of the Qt program: a notice about a subject over
// the window, with "Ikke vis igjen" remembered per user in the settings store.
class QtInfoDisplayer : public host::ui::qInfoDisplayer {
public:
    void DisplayInfo(host::Session* us, const QString& key, bool always, QObject*& window, bool modal) override;
};

} // namespace gui
