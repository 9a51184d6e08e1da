/*
 * Renders pages through a caller-supplied PagePainter onto either a PDF writer or Qt's preview
 * printer, so one drawing routine serves both. showPrintPreview runs a modal preview whose
 * paintRequested signal calls the painter. It also adds a toolbar action that asks for a file name
 * and writes the same pages with writePdf.
 */
#include "gui/PrintPreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace gui {

bool writePdf(const QString& path, const QString& title, QPageLayout::Orientation orientation,
              const PagePainter& paint)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("storagecount"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(orientation);
        pdf.setResolution(150);
        paint(pdf);
    }
    return file.error() == QFileDevice::NoError;
}

namespace {
void saveAsPdf(QWidget* parent, const QString& title, QPageLayout::Orientation orientation, const PagePainter& paint)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Lagre som PDF"),
                                                      QDir::home().filePath(title + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled the file dialog, so nothing is written and no warning
    // is shown.
    if (path.isEmpty())
        return;
    if (!writePdf(path, title, orientation, paint))
        QMessageBox::warning(parent, title, QStringLiteral("Kunne ikke skrive %1").arg(QDir::toNativeSeparators(path)));
}
} // namespace

void showPrintPreview(const QString& title, QPageLayout::Orientation orientation, const PagePainter& paint,
                      QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(title);
    preview.resize(900, 700);
    // The lambda holds paint by reference; paint outlives the dialog because exec() below blocks
    // until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* device) { paint(*device); });
    // The toolbar is found among the dialog's children; when none is found, the preview has no PDF
    // action.
    if (auto* tools = preview.findChild<QToolBar*>()) {
        tools->addSeparator();
        QAction* pdf = tools->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")),
                                        QStringLiteral("Lagre som PDF …"));
        pdf->setObjectName(QStringLiteral("saveAsPdf"));
        QObject::connect(pdf, &QAction::triggered, &preview,
                         [&preview, title, orientation, &paint] { saveAsPdf(&preview, title, orientation, paint); });
    }
    preview.exec();
}

} // namespace gui
