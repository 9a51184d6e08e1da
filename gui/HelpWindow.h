#pragma once
#include <QString>

class QWidget;

namespace gui {

// A small window of the program that shows a bundled help page and follows
// its links; one window, shown again for the next page.
QWidget* showHelpWindow(const QString& page);
// The same kind of window for a text file of the program (an import's log),
// read as UTF-8; one window, shown again for the next file.
QWidget* showTextWindow(const QString& path, const QString& title);

} // namespace gui
