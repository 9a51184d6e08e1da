#pragma once
#include "host/ui/Calendar.h"

namespace gui {

// The calendar of the Qt program: a month view in a small pop-up at the
// given point; a click or Enter takes a day, Escape or a click outside
// chooses nothing.
class QtCalendar : public host::ui::qelcal {
public:
    QDate Show(const QDate& date, int leftTwips, int topTwips) override;
};

} // namespace gui
