#pragma once
#include <QByteArray>

namespace host::filereader {

class CellTable;

// The field delimiter of a CSV/TXT text: the one of ; , tab | that splits
// the first lines most evenly (outside quotes); ';' when none does.
char detectDelimiter(const QByteArray& utf8);

// Splits a UTF-8 text into the table's rows and cells (RFC 4180 quoting:
// doubled quotes, delimiters and line breaks inside quotes; CRLF, LF or CR
// line ends). The table keeps the text; cells point into it. Throws
// host::Error (Norwegian) for an unterminated quote or a file past the limits.
void readCsv(QByteArray utf8, CellTable& table);

} // namespace host::filereader
