#pragma once
#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace gui {

// Draws a document's pages on a device (a printer or a PDF writer).
using PagePainter = std::function<void(QPagedPaintDevice&)>;

// Writes the pages to an A4 PDF file; false when the file cannot be written.
bool writePdf(const QString& path, const QString& title, QPageLayout::Orientation orientation,
              const PagePainter& paint);

// Shows the pages in Qt's print preview, where the user prints them (the
// print dialog) or saves them as a PDF; nothing goes through a temporary
// file or another program.
void showPrintPreview(const QString& title, QPageLayout::Orientation orientation, const PagePainter& paint,
                      QWidget* parent);

} // namespace gui
