/*
 * Opens a count file for the managed reader and fills its CellTable. OpenFile resets the table and
 * the message. p_Read then refuses folders, missing files and anything that is not a regular file,
 * and uses the first eight bytes to pick a reader. Archives go to readXlsx or readOds, depending
 * on which parts they hold. OLE2 files go to readXls, and everything else is decoded to UTF-8 and
 * split as CSV. Any Error or allocation failure becomes a message kept for GetPreviousErrorMsg and
 * leaves the table empty, so callers get false rather than an exception.
 */
#include "host/filereader/QelFileReader.h"

#include "host/core/Error.h"
#include "host/filereader/CsvReader.h"
#include "host/filereader/SpreadsheetReaders.h"
#include "host/filereader/TextDecoding.h"
#include "host/filereader/ZipArchive.h"
#include "host/session/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace host::filereader {

namespace {
enum class Kind { Text, Zip, Ole2 };

// Any head that is neither an archive nor OLE2 goes down the text path, where textAsUtf8 refuses
// bytes that look binary.
Kind kindOf(const QByteArray& head)
{
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Kind::Zip;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Kind::Ole2;
    return Kind::Text;
}

void readZip(const QString& path, CellTable& table)
{
    const ZipArchive zip(path);
    // xl/workbook.xml is checked first, so an archive holding both it and content.xml is read as
    // xlsx.
    if (zip.contains(QStringLiteral("xl/workbook.xml"))) {
        readXlsx(zip, table);
        return;
    }
    const QString mimetypeName = QStringLiteral("mimetype");
    const QByteArray mimetype = zip.contains(mimetypeName) ? zip.read(mimetypeName).trimmed() : QByteArray();
    // ODS needs content.xml and a mimetype entry that is either missing or names an OpenDocument
    // spreadsheet; an archive whose mimetype names anything else falls through to the error.
    if (zip.contains(QStringLiteral("content.xml"))
        && (mimetype.isEmpty() || mimetype == "application/vnd.oasis.opendocument.spreadsheet")) {
        readOds(zip, table);
        return;
    }
    throw Error(QStringLiteral("filen er en zip-fil, men ikke et regneark (.xlsx eller .ods)."));
}

// Opens the file for reading when it is a regular file. Anything else (a
// FIFO, a device, a socket) is refused without waiting: opening a FIFO with
// no writer, or reading a terminal, would never end.
void openRegularFile(const QString& path, QFile& file)
{
    // O_NONBLOCK keeps open() itself from waiting on a FIFO without a writer, so the fstat check
    // below gets the chance to refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("filen kan ikke åpnes (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error(QStringLiteral("det er ikke en vanlig fil (men for eksempel en FIFO eller en enhet), og den leses ikke."));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // If QFile cannot take the descriptor, it is closed here so it does not stay open.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(QStringLiteral("filen kan ikke åpnes (%1).").arg(file.errorString()));
    }
}

void readText(QFile& file, CellTable& table)
{
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > QelFileReader::MaxTextFileSize)
        throw Error(QStringLiteral("filen er for stor (%1 MB; grensen er %2 MB).")
                        .arg(file.size() / (1024 * 1024))
                        .arg(QelFileReader::MaxTextFileSize / (1024 * 1024)));
    QByteArray utf8 = textAsUtf8(file.readAll());
    file.close();
    // CellTable stores offsets and lengths as uint32_t. The decoded text can grow past the file
    // size when Windows-1252 bytes become multi-byte UTF-8, so it is checked after decoding.
    if (utf8.size() >= qsizetype(UINT32_MAX))
        throw Error(QStringLiteral("filen er for stor."));
    readCsv(std::move(utf8), table);
}
} // namespace

bool QelFileReader::OpenFile(const QString& filePath)
{
    m_error.clear();
    m_table.clear();
    // A blank or whitespace-only path is refused before any file access, and its message names no
    // file.
    if (filePath.trimmed().isEmpty()) {
        m_error = QStringLiteral("Ingen fil er angitt.");
        return false;
    }
    try {
        p_Read(filePath);
        // A file that reads without error but leaves no rows, such as one holding only blank
        // lines, is still a failure.
        if (m_table.rowCount() == 0)
            throw Error(QStringLiteral("filen har ingen rader med innhold."));
        return true;
    } catch (const Error& e) {
        m_error = QStringLiteral("Filen %1 kunne ikke leses: %2").arg(QDir::toNativeSeparators(filePath), e.description());
    } catch (const std::bad_alloc&) {
        m_error = QStringLiteral("Filen %1 kunne ikke leses: det er ikke nok minne til å lese den.")
                      .arg(QDir::toNativeSeparators(filePath));
    }
    // Rows added before a reader threw are dropped, so GetRowCount answers 0 after any failure.
    m_table.clear();
    return false;
}

void QelFileReader::p_Read(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(QStringLiteral("det er en mappe, ikke en fil."));
    if (!info.exists())
        throw Error(QStringLiteral("filen finnes ikke."));
    QFile file;
    openRegularFile(path, file);
    if (file.size() == 0)
        throw Error(QStringLiteral("filen er tom."));
    // peek leaves the bytes unread, so readText still reads from the start. A file shorter than
    // eight bytes gives a shorter head, which matches neither signature.
    switch (kindOf(file.peek(8))) {
    case Kind::Zip:
        // The archive and xls readers open the path themselves, so this handle is closed first.
        file.close();
        readZip(path, m_table);
        break;
    case Kind::Ole2:
        file.close();
        readXls(path, m_table);
        break;
    case Kind::Text:
        readText(file, m_table);
        break;
    }
}

qint32 QelFileReader::GetRowCount() const { return qint32(m_table.rowCount()); }

// Any row or column outside the table, negative ones included, reads as an empty string through
// CellTable::value.
QString QelFileReader::GetValue(qint64 row, qint64 col) const { return m_table.value(row, col); }

QVariant QelFileReader::InvokeMethod(const QString& method, const QelValues& args)
{
    if (method == QLatin1String("OpenFile"))
        return OpenFile(argument(args, QStringLiteral("filePath"), method).toString());
    if (method == QLatin1String("GetRowCount"))
        return GetRowCount();
    if (method == QLatin1String("GetValue"))
        return GetValue(argument(args, QStringLiteral("row"), method).toLongLong(),
                        argument(args, QStringLiteral("col"), method).toLongLong());
    if (method == QLatin1String("GetPreviousErrorMsg"))
        return GetPreviousErrorMsg();
    unknownMethod(method);
}

void registerFileReader(Session& session)
{
    session.NetBridge().registerClass(QString::fromLatin1(QelFileReader::ClassName),
                                      [] { return std::make_unique<QelFileReader>(); });
}

} // namespace host::filereader
