#include "gui/HelpWindow.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace gui {

QWidget* showHelpWindow(const QString& page)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser;
        window->setObjectName(QStringLiteral("helpWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenExternalLinks(true);
        window->resize(640, 560);
        QObject::connect(window, &QTextBrowser::sourceChanged, window, [] {
            const QString title = window->documentTitle();
            window->setWindowTitle(title.isEmpty() ? QStringLiteral("Hjelp") : QStringLiteral("Hjelp – ") + title);
        });
    }
    window->setSource(QUrl::fromLocalFile(page));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace gui
