#pragma once
#include "host/session/HostObject.h"

#include <QDate>

namespace host::ui {

// The host's calendar (qelcallib.qelcal): the user picks a date in a small
// pop-up placed at a point of the screen (twips).
class qelcal : public HostObject {
public:
    static constexpr const char* ProgId = "qelcallib.qelcal";

    // The chosen date; an invalid date when the user closed the calendar
    // without choosing, so the caller keeps the date it had.
    virtual QDate Show(const QDate& date, int leftTwips, int topTwips) = 0;
};

} // namespace host::ui
