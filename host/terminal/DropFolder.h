#pragma once
#include <QByteArray>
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
//
// A file is taken only when it is complete: a regular file (never a link,
// a FIFO or a device), not changed for the settings' settle time, and the
// same before and after it was read; it is archived only while it is still
// what was read. Every file left in the folder is named with the reason.

// The name of the subfolder taken files are moved to.
QString archiveFolderName();

// The entries with a count file's name, in the order the terminal wrote
// them: modification time, then name. Links and other entries that are not
// regular files are among them, to be named and left alone.
QFileInfoList waitingFiles(const QString& folder);

// What a file was when it was read: size, modification time and a
// checksum of its content.
struct FileStamp {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QByteArray checksum;

    // The file as it is now; an empty checksum when it cannot be read.
    static FileStamp of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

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
    // The files read, in order, as they were read.
    QList<FileStamp> files;
    // One text per file left in the folder, saying why.
    QStringList notices;
    // Where each row came from, row for row.
    QList<CountOrigin> origins;

    // The received table: row 1 the field names, a row per count; columns
    // by character 6, rows by character 7.
    QString text() const;
};

// Reads every complete waiting file: a first row that names fields maps the
// file's columns by those names, else the settings' column order applies.
// Rows without any value are left out. A file that cannot be read raises
// host::Error naming it; a folder that is not set or not there gives no
// counts. `now` is the wall time the settle time is measured from.
ReceivedCounts readCounts(const TerminalSettings& settings, const QDateTime& now);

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
// overwrites. A file that is no longer as it was read stays where it is;
// the answer names each one. Raises host::Error when a file cannot be
// moved; the files moved before it stay moved.
QStringList archiveFiles(const QList<FileStamp>& files, const QDateTime& stamp);

} // namespace host::terminal
