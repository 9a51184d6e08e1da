/*
 * Keeps two reusable top-level text browsers: one for help pages and one for plain text files.
 * Each is created on first use and held in a function-local QPointer. A closed window deletes
 * itself, so the pointer clears and the next call builds a new one. Both windows get their common
 * setup from newWindow and are shown, raised and activated through bringUp.
 */
#include "gui/HelpWindow.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace gui {

namespace {
QTextBrowser* newWindow(const QString& name)
{
    auto* window = new QTextBrowser;
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setOpenExternalLinks(true);
    window->resize(640, 560);
    return window;
}

void bringUp(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

QWidget* showHelpWindow(const QString& page)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = newWindow(QStringLiteral("helpWindow"));
        // After each page loads, the window title is the prefix followed by the page's document
        // title, or the prefix alone when the page has no title.
        QObject::connect(window, &QTextBrowser::sourceChanged, window, [] {
            const QString title = window->documentTitle();
            window->setWindowTitle(title.isEmpty() ? QStringLiteral("Hjelp") : QStringLiteral("Hjelp – ") + title);
        });
    }
    window->setSource(QUrl::fromLocalFile(page));
    bringUp(window);
    return window;
}

QWidget* showTextWindow(const QString& path, const QString& title)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = newWindow(QStringLiteral("textWindow"));
        window->setLineWrapMode(QTextEdit::NoWrap);
    }
    QFile file(path);
    // A file that cannot be opened is shown as an empty text rather than as an error.
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    window->setPlainText(text);
    window->setWindowTitle(title);
    bringUp(window);
    return window;
}

} // namespace gui
