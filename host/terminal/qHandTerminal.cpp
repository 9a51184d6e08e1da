#include "host/terminal/qHandTerminal.h"

#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/DropFolder.h"
#include "host/terminal/TerminalSettings.h"
#include "host/terminal/qHandTerminalSettings.h"

namespace host::terminal {

QString qHandTerminal::FetchData()
{
    if (m_sourceId != DropFolderSource)
        throw Error(QStringLiteral("Håndterminalen kjenner ikke datakilde %1.").arg(m_sourceId));
    m_fetched.clear();
    m_origins.clear();
    TerminalSettings settings = TerminalSettings::load(settings::SettingsStore());
    if (!m_folder.isEmpty())
        settings.folder = m_folder;
    const ReceivedCounts counts = readCounts(settings);
    m_fetched = counts.files;
    m_origins = counts.origins;
    return counts.text();
}

void qHandTerminal::delHandterminalFile(bool rejected, bool hasLines)
{
    if (rejected && !hasLines)
        return;
    const QDateTime stamp = m_us ? m_us->clock().now() : QDateTime::currentDateTime();
    const QStringList files = std::exchange(m_fetched, {});
    archiveFiles(files, stamp);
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
