#pragma once
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace gui {

class QtGrid;

// Shows every row of the grid as the form shows it, titled, in the print
// preview, to be printed or saved as a PDF from there.
void printGrid(QtGrid& grid, const QString& title, const QString& subtitle, QWidget* parent);
// Draws those pages on the device.
void drawGrid(QtGrid& grid, const QString& title, const QString& subtitle, QPagedPaintDevice& device);

} // namespace gui
