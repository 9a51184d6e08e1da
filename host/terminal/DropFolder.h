#pragma once
#include <QDateTime>
#include <QFileInfoList>
#include <QList>
#include <QString>
#include <QStringList>

namespace host::terminal {

struct TerminalSettings;

// The folder the cradle software fills: every count file in it (not its
// subfolders) is one transfer from the terminal. Files are read with the
// host's file reader, so the formats and encodings of a count file work.

// The name of the subfolder taken files are moved to.
QString archiveFolderName();

// The count files waiting, in the order the terminal wrote them:
// modification time, then name. Empty files are still being written.
QFileInfoList waitingFiles(const QString& folder);

// Where a received count stands: its file and the file's own row number.
struct CountOrigin {
    QString file;
    int line = 0;
};

// The counts of the waiting files.
struct ReceivedCounts {
    // The fields the files carry, in the order of fieldNames();
    // "ArticleID" and "Amount" always.
    QStringList fields;
    // One row per count, one value per field.
    QList<QStringList> rows;
    // The files read, in order.
    QStringList files;
    // Where each row came from, row for row.
    QList<CountOrigin> origins;

    // The received table: row 1 the field names, a row per count; columns
    // by character 6, rows by character 7.
    QString text() const;
};

// Reads every waiting file: a first row that names fields maps the file's
// columns by those names, else the settings' column order applies. Rows
// without any value are left out. A file that cannot be read raises
// host::Error naming it; a folder that is not set or not there gives no
// counts.
ReceivedCounts readCounts(const TerminalSettings& settings);

// What is waiting, for the settings dialog: files and counts, or why the
// folder cannot be read.
struct WaitingCounts {
    int files = 0;
    int rows = 0;
    QString error;
};
WaitingCounts countWaiting(const TerminalSettings& settings);

// Moves the files into the archive subfolder of their folder, the time
// stamp added to each name ("tellinger_20240506-140509.csv"); never
// overwrites. Raises host::Error when a file cannot be moved; the files
// moved before it stay moved.
void archiveFiles(const QStringList& files, const QDateTime& stamp);

} // namespace host::terminal
