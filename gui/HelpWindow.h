#pragma once
#include <QString>

class QWidget;

namespace gui {

// A small window of the program that shows a bundled help page and follows
// its links; one window, shown again for the next page.
QWidget* showHelpWindow(const QString& page);

} // namespace gui
