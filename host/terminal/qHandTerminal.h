#pragma once
#include "host/session/HostObject.h"
#include "host/terminal/DropFolder.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace host::terminal {

// The host's hand-terminal library (qHandTerminallib.qHandTerminal): hands
// over the counts the terminal's cradle software left in the drop folder,
// and afterwards archives the files whose counts were taken. A count file
// is never deleted.
class qHandTerminal : public HostObject {
public:
    static constexpr const char* ProgId = "qHandTerminallib.qHandTerminal";
    // The drop folder; the only source this library knows.
    static constexpr qint32 DropFolderSource = 7;

    void setSourceId(qint32 sourceId) { m_sourceId = sourceId; }
    // Reads this folder instead of the one in the settings (a command's --folder).
    void setFolder(const QString& folder) { m_folder = folder; }
    // The received table: row 1 the field names ("ArticleID", "Amount" and,
    // when a file carries them, "StorageID", "Location"), then one row per
    // count; columns by character 6, rows by character 7. Raises
    // host::Error for an unknown source or a file that cannot be read.
    QString FetchData();
    // After an import of the last FetchData: its files go to the archive,
    // unless rows were rejected and the sheet holds no lines (then they stay
    // for another try). A file changed since it was read stays too.
    void delHandterminalFile(bool rejected, bool hasLines);
    // Shows the settings dialog; raises host::Error without one.
    void Activate();

    // The files the last FetchData read.
    QStringList fetchedFiles() const;
    // Why each file that the last FetchData or delHandterminalFile left in
    // the folder was left, one text per file; taken by the caller.
    QStringList takeNotices() { return std::exchange(m_notices, {}); }
    // Where each count of the last FetchData came from: the received
    // table's row 2 is the first.
    const QList<CountOrigin>& fetchedOrigins() const { return m_origins; }

private:
    qint32 m_sourceId = DropFolderSource;
    QString m_folder;
    QList<FileStamp> m_fetched;
    QStringList m_notices;
    QList<CountOrigin> m_origins;
};

// Makes the library available by its programmatic name.
void registerHandTerminal(Session& us);

} // namespace host::terminal
