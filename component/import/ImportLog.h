#pragma once
#include "component/import/cFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace component {

class Ui;

// What an import took: the received rows, the rejected ones with their log
// entries, and the log file written for the user (empty when none).
struct ImportOutcome {
    int received = 0;
    int rejected = 0;
    QStringList rejectedEntries;
    QString logPath;
    // Why each file of the terminal's folder that was not taken stays there.
    QStringList filesLeft;
    bool failed = false;
    int accepted() const { return received - rejected; }
    // "9 av 13 linjer lest inn, 4 avvist"
    QString Summary() const;
};

// The log of one import: an entry for every received row, numbered as the
// import numbers its rows, with a mark on the rejected ones, and a text file
// that gets the rejected rows' entries and a summary. The count-file and the hand-terminal imports each keep one.
// Values from the file are shown with their control characters as U+FFFD
// (a NUL or a line break would break the file's lines) and cut when
// longer than ShownLength.
class ImportLog {
public:
    static const QString CountFileHeader; // "LAGERTELLING LOGG "
    static const QString TerminalHeader;  // "LAGERTELLING HANDTERMINAL-LOGG "

    ImportLog() = default;
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;

    // The folder of the log files: the program's own, not the temporary
    // folder, where nobody would ever remove them.
    static QString Folder();
    // Makes the log file ("Qel_….txt") in Folder(), removing old ones there,
    // and opens it for output; the header is the text and the moment as
    // written when the import started. False (and no path) when the file
    // could not be made or opened.
    bool Open(const QString& header, const QDateTime& now);
    const QString& path() const { return m_path; }

    // --- entries ---
    // The head of a row whose item was found: where the row stands (its
    // line, "12", or line and file, "12 i telling.csv"), the item as
    // received, the item's name, the quantity as received.
    void BeginFound(int row, const QString& where, const QString& item, const QString& itemName, const QString& quantity);
    void BeginNotFound(int row, const QString& where, const QString& item, const QString& quantity);
    // Appends a message on a line of its own, indented by two tabs.
    void Add(int row, const QString& message);
    void Reject(int row);
    // A row with nothing in it: neither received nor rejected.
    void Pass();
    bool IsRejected(int row) const;
    QString Entry(int row) const;
    int RejectedCount() const { return m_rejected; }

    // --- the messages of an entry ---
    static constexpr int ShownLength = 255;
    static QString ItemUnknown(const QString& item);
    static QString ItemMissing();
    static QString CountMissing();
    static QString CountInvalid(const QString& quantity);
    static QString CountBelowZero(const QString& quantity);
    // A count that cannot be converted or set against the book stock.
    static QString CountTooLarge(const QString& quantity, const QString& description);
    static QString NotStockItem();
    static QString StorageUnknown(const QString& storage);
    static QString LocationUnknown(const QString& location);
    static QString AlreadyCounted(const QString& item, const QString& storage, const QString& location, int otherRow);
    static QString CannotCreatePosition(const QString& item, const QString& storage, const QString& location);
    static QString SheetFull(int maxLines);
    static QString Accepted();
    // The three lines of the summary, colons in line.
    static QStringList Summary(int received, int accepted, int rejected);

    // Writes the header, the rejected rows' entries and the summary of an
    // import that went through that many rows, then closes the file. The
    // file keeps its path.
    void Write(int rows);
    // Closes the file and deletes it: an import that failed or rejected nothing.
    void Discard();
    // The outcome of an import that went through that many rows.
    ImportOutcome Outcome(int rows) const;
    // Opens the written log for the user: with the desktop's program for
    // text, else in the program's own text window.
    static void Show(Ui& ui, const QString& path);

private:
    // A value from the file as an entry shows it.
    static QString shown(const QString& value);
    QString& entry(int row);

    cFile m_file;
    QString m_path;
    QString m_header;
    // By row number; a million rows of a garbage file are kept without a
    // table's cost per row.
    std::vector<QString> m_entries;
    std::vector<bool> m_rejectedRows;
    int m_rejected = 0;
    int m_passed = 0;
};

} // namespace component
