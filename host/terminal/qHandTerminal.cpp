/*
 * Implements the hand-terminal object. FetchData reads the drop folder into the received table and
 * keeps the file stamps, notices and row origins it produced. delHandterminalFile later archives
 * those kept files, so it acts only on the files of a preceding FetchData. Activate loads the
 * stored settings, shows the settings dialog with countWaiting as its count of waiting files, and
 * saves only when the dialog reports that the user took the settings.
 */
#include "host/terminal/qHandTerminal.h"

#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/DropFolder.h"
#include "host/terminal/TerminalSettings.h"
#include "host/terminal/qHandTerminalSettings.h"

#include <QDir>
#include <new>

namespace host::terminal {

QString qHandTerminal::FetchData()
{
    if (m_sourceId != DropFolderSource)
        throw Error(QStringLiteral("Håndterminalen kjenner ikke datakilde %1.").arg(m_sourceId));
    // Clearing first means a thrown Error leaves no files, notices or origins from an earlier
    // fetch.
    m_fetched.clear();
    m_notices.clear();
    m_origins.clear();
    TerminalSettings settings = TerminalSettings::load(settings::SettingsStore());
    // Only the folder is overridden; the column order and settle time still come from the store.
    if (!m_folder.isEmpty())
        settings.folder = m_folder;
    try {
        // File times are the real wall time, never the session's clock.
        ReceivedCounts counts = readCounts(settings, QDateTime::currentDateTime());
        QString received = counts.text();
        m_fetched = counts.files;
        m_notices = std::move(counts.notices);
        m_origins = std::move(counts.origins);
        return received;
    } catch (const std::bad_alloc&) {
        throw Error(QStringLiteral("Tellefilene i %1 kunne ikke leses: det er ikke nok minne til å lese dem.")
                        .arg(QDir::toNativeSeparators(settings.folder)));
    }
}

void qHandTerminal::delHandterminalFile(bool rejected, bool hasLines)
{
    // m_fetched is emptied even when the files stay, so a second call without a new FetchData
    // archives nothing.
    const QList<FileStamp> files = std::exchange(m_fetched, {});
    if (rejected && !hasLines)
        return;
    // The archive name's stamp uses the session's clock when there is a session, unlike the settle
    // check in FetchData.
    const QDateTime stamp = m_us ? m_us->clock().now() : QDateTime::currentDateTime();
    m_notices << archiveFiles(files, stamp);
}

QStringList qHandTerminal::fetchedFiles() const
{
    QStringList paths;
    for (const FileStamp& file : m_fetched)
        paths << file.path;
    return paths;
}

void qHandTerminal::Activate()
{
    if (!m_us)
        throw Error(QStringLiteral("Håndterminalen har ingen sesjon."));
    auto dialog = m_us->create<qHandTerminalSettings>(QString::fromLatin1(qHandTerminalSettings::ProgId));
    settings::SettingsStore store;
    TerminalSettings settings = TerminalSettings::load(store);
    if (dialog->Show(settings, countWaiting))
        settings.save(store);
}

void registerHandTerminal(Session& us)
{
    us.registerObject(QString::fromLatin1(qHandTerminal::ProgId), [] { return std::make_unique<qHandTerminal>(); });
}

} // namespace host::terminal
