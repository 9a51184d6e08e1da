/*
 * Reads a count file through a reader object made on the session's bridge, turning the 1-based
 * rows and columns that callers use into the reader's 0-based ones. setUs must come first, because
 * it makes the reader. SetReadValues then fixes the start row and the columns, so data row 1 is
 * the file's start row. Each reading call clears the error text first, and GetError falls back to
 * the reader's own last message when there is none.
 */
#include "component/import/FileReader.h"

#include "host/core/Error.h"
#include "host/session/Session.h"

#include <exception>

namespace component {

namespace {
const QString ReaderClass = QStringLiteral("Qel.QelFileHelpers.QelFileReader");
const QString ReaderAssembly = QStringLiteral("\\QelAssemblies\\Qel.FileHelpers.dll");
} // namespace

FileReader::FileReader() = default;
FileReader::~FileReader() = default;

void FileReader::setUs(host::Session* us)
{
    m_us = us;
    p_InitReader();
}

void FileReader::p_InitReader()
{
    // No earlier reader lingers: without a session, or when making it raises, m_reader stays empty
    // and the error text says why.
    m_reader.reset();
    if (!m_us) {
        m_error = QStringLiteral("p_InitReader failed: No connection");
        return;
    }
    try {
        // Our reader is built into the program rather than installed in a
        // folder of its own, so the assembly path has no install folder in front.
        m_reader = m_us->NetBridge().GetV3DotNetObject(ReaderAssembly, ReaderClass);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const host::Error*>(&e);
        m_error = error ? error->description() : QString::fromUtf8(e.what());
        m_reader.reset();
    }
}

bool FileReader::p_HasReader()
{
    m_error.clear();
    if (m_reader)
        return true;
    m_error = QStringLiteral("Reader is not initialized. Make sure that connection is set on the object (us)");
    return false;
}

QString FileReader::GetError()
{
    if (!m_error.isEmpty())
        return m_error;
    if (m_reader)
        return m_reader->InvokeMethod(QStringLiteral("GetPreviousErrorMsg")).toString();
    return QString();
}

QString FileReader::GetColValue(qint32 Row, qint32 Col)
{
    if (!p_HasReader())
        return QString();
    host::NetBridge& bridge = m_us->NetBridge();
    // Rows and columns start at 1 here and at 0 on the reader, so GetColValue(3, 2) asks for
    // reader row 2, column 1.
    return m_reader
        ->InvokeMethod(QStringLiteral("GetValue"), {bridge.NewV3QelValue(QStringLiteral("row"), qint64(Row) - 1),
                                                    bridge.NewV3QelValue(QStringLiteral("col"), qint64(Col) - 1)})
        .toString();
}

qint32 FileReader::Rowcount()
{
    if (!p_HasReader())
        return 0;
    // Rows before the start row are not data: a file of 10 rows with start row 2 gives 10 - 2 + 1
    // = 9 data rows.
    return m_reader->InvokeMethod(QStringLiteral("GetRowCount")).toInt() - m_startrow + 1;
}

bool FileReader::ReadFile(const QString& filename)
{
    if (!p_HasReader())
        return false;
    return m_reader
        ->InvokeMethod(QStringLiteral("OpenFile"), {m_us->NetBridge().NewV3QelValue(QStringLiteral("filePath"), filename)})
        .toBool();
}

QString FileReader::GetColValueType(ColType cType, qint32 Row)
{
    qint32 col = -1;
    switch (cType) {
    case ColType::counted:
        col = m_CountCol;
        break;
    case ColType::ITEMID:
        col = m_VareidCol;
        break;
    case ColType::Storage:
        // Without a storage column every row takes the constant storage. Its id is looked up in
        // the storage list and the name beside it is returned, or "-1" when the id is not listed.
        if (m_StorageCol == -1) {
            const int row = m_storageData.FindRow(QString::number(m_Storage), 1, 1);
            return row > 0 ? m_storageData.TextArray(2, row) : QStringLiteral("-1");
        }
        col = m_StorageCol;
        break;
    case ColType::Location:
        if (m_locationcol == -1)
            return QString::number(m_Location);
        col = m_locationcol;
        break;
    default:
        return QStringLiteral("-1");
    }
    // Data row to file row as FileRow does: data row 1 with start row 3 reads file row 3.
    return GetColValue(Row + m_startrow - 1, col);
}

void FileReader::SetReadValues(qint32 startrow, qint32 CountCol, qint32 VareidCol, qint32 StorageCol,
                               qint32 locationcol, qint32 Storage, qint32 Location)
{
    m_startrow = startrow;
    m_CountCol = CountCol;
    m_VareidCol = VareidCol;
    m_StorageCol = StorageCol;
    m_locationcol = locationcol;
    m_Storage = Storage;
    m_Location = Location;
}

void FileReader::Reset()
{
    m_error.clear();
    m_data = host::text::TextTable();
}

} // namespace component
