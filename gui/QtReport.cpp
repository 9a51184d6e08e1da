/*
 * Runs the count list report in one of three ways. It shows it in the program's print preview,
 * writes it as a PDF to the temporary folder in a batch run, or prints it, with the print dialog
 * first when asked and not in batch. Each run starts by clearing m_lastError, and every failure
 * returns through p_Fail with a Norwegian message.
 */
#include "gui/QtReport.h"

#include "gui/CountListPrint.h"
#include "gui/PrintPreview.h"
#include "host/session/Session.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

namespace gui {

bool QtReport::RunReport(const QString& definition, bool preview, bool askPrinter)
{
    m_lastError.clear();
    if (!host::report::isCountListReport(definition))
        return p_Fail(QStringLiteral("Ukjent rapport: %1").arg(definition));
    if (!m_us)
        return p_Fail(QStringLiteral("Rapportmotoren har ikke fått sesjonen"));
    // Only an empty format or "pdf" is accepted, in any case and with surrounding spaces ignored.
    const QString format = Preview_format.trimmed().toLower();
    if (!format.isEmpty() && format != QLatin1String("pdf"))
        return p_Fail(QStringLiteral("Ukjent format for forhåndsvisning: %1").arg(Preview_format));

    // A count list that was set beforehand is used; otherwise the list is read from the session.
    const host::report::CountList list = countList ? *countList : host::report::readCountList(*m_us);
    if (preview && !batch) {
        // Shown in the program: printed or saved as a PDF from the preview.
        showPrintPreview(QStringLiteral("Telleliste"), QPageLayout::Landscape,
                         [&list](QPagedPaintDevice& device) { drawCountList(list, device); },
                         QApplication::activeWindow());
        return true;
    }
    if (preview) {
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("Telleliste-XXXXXX.pdf")));
        // The Xs of the template become a unique part. The file stays after the object goes out of
        // scope, so lastFile can still name it.
        file.setAutoRemove(false);
        if (!file.open())
            return p_Fail(QStringLiteral("Kan ikke lage en fil i %1").arg(QDir::tempPath()));
        m_lastFile = file.fileName();
        file.close();
        if (!writeCountListPdf(list, m_lastFile))
            return p_Fail(QStringLiteral("Kan ikke skrive %1").arg(m_lastFile));
        return true;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Telleliste"));
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!batch && askPrinter) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return true; // the user chose not to print
    }
    drawCountList(list, printer);
    return true;
}

} // namespace gui
