#pragma once
#include <QByteArray>

namespace host::filereader {

// A text file's bytes as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16
// with its mark is converted, and bytes that are not valid UTF-8 are read as
// Windows-1252 (what Norwegian Windows programs write). Valid UTF-8 is kept
// without copying. Throws host::Error (Norwegian) for a file that holds
// binary data rather than text.
QByteArray textAsUtf8(QByteArray bytes);

bool isValidUtf8(const QByteArray& bytes);
QByteArray windows1252ToUtf8(const QByteArray& bytes);

} // namespace host::filereader
