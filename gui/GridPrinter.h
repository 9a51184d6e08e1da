#pragma once
#include <QString>

class QWidget;

namespace gui {

class QtGrid;

// Prints every row of the grid as the form shows it, titled, after the
// user chose a printer.
void printGrid(QtGrid& grid, const QString& title, const QString& subtitle, QWidget* parent);

} // namespace gui
