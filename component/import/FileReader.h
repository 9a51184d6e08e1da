#pragma once
#include "host/text/TextTable.h"

#include <QString>
#include <memory>

namespace host {
class DotNetObject;
class Session;
} // namespace host

namespace component {

// The kinds of value the count file import asks for.
enum class ColType : qint32 { counted = 0, ITEMID = 1, Storage = 2, Location = 3 };

// A count file read as a table of texts (rows and columns from 1) through
// the host's file reader on the session's bridge, with the read settings of
// the read-parameters dialog: the first data row, the column of each kind of
// value, or a constant storage or location.
class FileReader {
public:
    FileReader();
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // A spare table kept for the host; Reset empties it.
    host::text::TextTable m_data;
    // The storage list for a constant storage: id in column 1, name in
    // column 2, row 1 the list's column names.
    host::text::TextTable m_storageData;

    // Stores the session and makes the file reader; never raises (the error
    // text tells what went wrong).
    void setUs(host::Session* us);
    QString GetError();
    QString GetColValue(qint32 Row, qint32 Col);
    // The number of data rows: the file's rows from the start row on.
    qint32 Rowcount();
    // The file's own row number of a data row.
    qint32 FileRow(qint32 dataRow) const { return dataRow + m_startrow - 1; }
    bool ReadFile(const QString& filename);
    // The value of that kind in the data row (from 1); "-1" for an unknown kind.
    QString GetColValueType(ColType cType, qint32 Row);
    void SetReadValues(qint32 startrow, qint32 CountCol, qint32 VareidCol, qint32 StorageCol = -1,
                       qint32 locationcol = -1, qint32 Storage = -1, qint32 Location = -1);
    void Reset();

private:
    void p_InitReader();
    // Empties the error text; False with the error text when there is no reader.
    bool p_HasReader();

    host::Session* m_us = nullptr;
    std::unique_ptr<host::DotNetObject> m_reader;
    QString m_error;
    qint32 m_startrow = -1;
    qint32 m_CountCol = -1;
    qint32 m_VareidCol = -1;
    qint32 m_StorageCol = -1;
    qint32 m_locationcol = -1;
    qint32 m_Storage = -1;
    qint32 m_Location = -1;
};

} // namespace component
