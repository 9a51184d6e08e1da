#pragma once
#include "host/filereader/CellTable.h"
#include "host/session/NetBridge.h"

#include <QString>

namespace host {
class Session;
}

namespace host::filereader {

// The host's managed file reader: a count file read as a table of texts.
// Reads CSV/TXT (delimiter and encoding detected), .xlsx, .ods and old .xls
// (first sheet), the kind told by the file's content. A file that cannot be
// read leaves an empty table and a Norwegian message naming the file and
// what is wrong; the reader never throws for a bad file.
class QelFileReader : public DotNetObject {
public:
    static constexpr const char* ClassName = "Qel.QelFileHelpers.QelFileReader";
    // Text files past this size are refused rather than read.
    static constexpr qint64 MaxTextFileSize = 1024LL * 1024 * 1024;

    bool OpenFile(const QString& filePath);
    qint32 GetRowCount() const;
    // The cell (row and column from 0); empty outside the table.
    QString GetValue(qint64 row, qint64 col) const;
    QString GetPreviousErrorMsg() const { return m_error; }

    // "OpenFile" (filePath), "GetRowCount", "GetValue" (row, col), "GetPreviousErrorMsg".
    QVariant InvokeMethod(const QString& method, const QelValues& args = {}) override;

private:
    void p_Read(const QString& path);

    CellTable m_table;
    QString m_error;
};

// Makes the reader available through the session's bridge.
void registerFileReader(Session& session);

} // namespace host::filereader
