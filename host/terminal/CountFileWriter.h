#pragma once
#include <QByteArray>
#include <QString>

namespace host::terminal {

// Puts a count file into the drop folder so that the folder never shows it
// half written: the content goes under a name the folder does not read, is
// flushed to the disk, and only then gets its own name (the folder's entry
// flushed too). Answers the file's path; raises host::Error naming the file
// when it cannot be written, and leaves nothing behind then.
QString writeCountFile(const QString& folder, const QString& name, const QByteArray& content);

} // namespace host::terminal
