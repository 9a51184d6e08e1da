#pragma once
#include <QString>

class QPagedPaintDevice;

namespace host::report {
struct CountList;
}

namespace gui {

// Draws the count list on pages of the device (a PDF writer or a printer):
// a header (company, storage, count date, "Side N av M"), then one row per
// stock position with an empty box for the counted quantity, the column
// heads repeated on every page; blind, without the book stock.
void drawCountList(const host::report::CountList& list, QPagedPaintDevice& device);
// The count list as a PDF file; false when the file cannot be written.
bool writeCountListPdf(const host::report::CountList& list, const QString& path);

} // namespace gui
