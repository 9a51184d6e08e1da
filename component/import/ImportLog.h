#pragma once
#include "component/import/cFile.h"
#include "host/text/TextTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace component {

// What an import took: the received rows, the rejected ones with their log
// entries, and the log file written for the user (empty when none).
struct ImportOutcome {
    int received = 0;
    int rejected = 0;
    QStringList rejectedEntries;
    QString logPath;
    bool failed = false;
    int accepted() const { return received - rejected; }
};

// The log of one import: an entry for every received row (column 1 the
// entry, column 2 "1" when the row was rejected), numbered as the import
// numbers its rows, and a text file in the temporary folder that gets the
// rejected rows' entries and a summary. The count-file and the hand-terminal
// imports each keep one.
class ImportLog {
public:
    static const QString CountFileHeader; // "LAGERTELLING LOGG "
    static const QString TerminalHeader;  // "LAGERTELLING HANDTERMINAL-LOGG "

    ImportLog() = default;
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;

    // Makes the log file ("Qel_….txt") and opens it for output; the header
    // is the text and the moment as written when the import started. False
    // (and no path) when the file could not be made or opened.
    bool Open(const QString& header, const QDateTime& now);
    const QString& path() const { return m_path; }

    // --- entries ---
    // The head of a row whose item was found: the item as received, the
    // item's name, the quantity as received.
    void BeginFound(int row, const QString& item, const QString& itemName, const QString& quantity);
    void BeginNotFound(int row, const QString& item, const QString& quantity);
    // Appends a message on a line of its own, indented by two tabs.
    void Add(int row, const QString& message);
    void Reject(int row);
    bool IsRejected(int row) const;
    QString Entry(int row) const;
    int RejectedCount() const { return m_rejected; }
    const host::text::TextTable& table() const { return m_table; }

    // --- the messages of an entry ---
    static QString ItemUnknown(const QString& item);
    static QString NotStockItem();
    static QString LocationUnknown(const QString& location);
    static QString AlreadyCounted(const QString& item, const QString& storage, const QString& location, int otherRow);
    static QString CannotCreatePosition(const QString& item, const QString& storage, const QString& location);
    static QString SheetFull(int maxLines);
    static QString Accepted();
    // The three lines of the summary, colons in line.
    static QStringList Summary(int received, int accepted, int rejected);

    // Writes the header, the rejected rows' entries and the summary, then
    // closes the file. The file keeps its path.
    void Write(int received, int accepted);
    // Closes the file and deletes it: an import that failed or rejected nothing.
    void Discard();
    // The outcome of an import of that many rows.
    ImportOutcome Outcome(int received) const;

private:
    cFile m_file;
    QString m_path;
    QString m_header;
    host::text::TextTable m_table;
    int m_rejected = 0;
};

} // namespace component
