/*
 * Turns a help topic into one of the bundled HTML pages and opens it through the Ui's shell.
 * qhelpMe objects come from the session, made by the factory that registerHelpLibrary installs
 * under the ProgId. ShowHelp creates one and calls StartHelp. docViewer wraps the same
 * shellExecute call, records success and tells the user about a failure.
 */
#include "component/common/Help.h"

#include "component/common/Ui.h"
#include "host/session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace component {

qhelpMe::qhelpMe(Ui& ui, QString folder) : m_ui(ui), m_folder(std::move(folder)) {}

QString qhelpMe::pageFor(const QString& topic) const
{
    // Only the topic's bare name counts: a topic never reaches outside the folder.
    QString name = topic.trimmed().section(QLatin1Char('#'), 0, 0);
    // Keeps only the part after the last slash or backslash, so "hjelp/telling.html#x" gives
    // "telling.html" and "../x" gives "x".
    name = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    // Drops everything from the first dot and lowercases, so "Telling.HTM" gives "telling" and
    // "a.b.c" gives "a".
    name = name.section(QLatin1Char('.'), 0, 0).toLower();
    const QDir dir(m_folder);
    // An empty name, a name with any other character, or a name whose page is not on disk falls
    // through to the index page.
    if (!name.isEmpty() && !name.contains(QRegularExpression(QStringLiteral("[^a-z0-9_-]")))) {
        const QString page = dir.filePath(name + QStringLiteral(".html"));
        if (QFileInfo::exists(page))
            return page;
    }
    return dir.filePath(QStringLiteral("index.html"));
}

void qhelpMe::StartHelp(const QString& topic, int) { m_ui.shellExecute(QStringLiteral("open"), pageFor(topic)); }

QString defaultHelpFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("STORAGECOUNT_HELP_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Beside the program in its build folder, else where it is installed.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("help"));
    // A "help" folder beside the program counts only when it holds index.html.
    if (QFileInfo::exists(QDir(beside).filePath(QStringLiteral("index.html"))))
        return beside;
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(STORAGECOUNT_INSTALLED_HELP)));
}

void registerHelpLibrary(host::Session& session, Ui& ui, const QString& folder)
{
    // The factory holds ui by reference and folder by value, so the Ui must outlive every object
    // the session creates from it.
    session.registerObject(QLatin1String(qhelpMe::ProgId),
                           [&ui, folder] { return std::make_unique<qhelpMe>(ui, folder); });
}

void ShowHelp(const QString& topic, host::Session* us, int ownerHandle)
{
    if (!us)
        return;
    try {
        auto help = us->create<qhelpMe>(QLatin1String(qhelpMe::ProgId));
        help->setUs(us);
        help->StartHelp(topic, ownerHandle);
    } catch (...) {
        // Help is a courtesy: a missing library or page never stops the caller.
    }
}

int docViewer::Open(const QString& path, const QString& verb)
{
    const int result = m_ui.shellExecute(verb, path);
    // m_IsRunning is only ever set here and is never cleared, so it tells whether any open has
    // succeeded.
    if (result == ShellOk)
        m_IsRunning = true;
    return result;
}

bool docViewer::ShellApp(const QString& path, const QString& verb)
{
    const int result = Open(path, verb);
    if (result == ShellOk)
        return true;
    // The file stays where it was written; the user is told where.
    m_ui.MsgBox(QStringLiteral("Error: ") + QString::number(result) + QStringLiteral("\r\n")
                    + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                MsgButtons::OK, MsgIcon::None, QString());
    return false;
}

} // namespace component
