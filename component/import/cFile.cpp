/*
 * Wraps a QFile and a UTF-8 QTextStream for line-by-line reading or writing, plus static helpers
 * for new unique file names, existence and size. Openfile must come before ReadLine or WriteLine;
 * without an open stream they return empty text or do nothing. Nothing here throws: a failure
 * gives false, empty text or zero, and its text, where one exists, goes to m_LastError.
 */
#include "component/import/cFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace component {

QString cFile::GetTempDir()
{
    const QString dir = QDir::tempPath();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QString();
    // The separator is added only when it is missing, then converted for the platform: "/tmp"
    // becomes "/tmp/", and "C:/Temp" on Windows becomes "C:\Temp\".
    return QDir::toNativeSeparators(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

QString cFile::GetTempFile(const QString& prefix, const QString& extension)
{
    const QString dir = GetTempDir();
    if (dir.isEmpty())
        return QString();
    return NewFileIn(dir, prefix, extension);
}

QString cFile::NewFileIn(const QString& folder, const QString& prefix, const QString& extension)
{
    // QTemporaryFile creates the name exclusively (O_EXCL) with owner-only
    // rights; the file outlives this object.
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX")
                                              + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension)));
    // Without this, the file would be deleted when the QTemporaryFile goes out of scope, and the
    // returned name would point at nothing.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    // fileName() gives the path with the XXXXXX already replaced by the unique part.
    return file.fileName();
}

bool cFile::FileExist(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.lastModified().isValid();
}

qint32 cFile::GetFileSize(const QString& path)
{
    const QFileInfo info(path);
    // A size above INT32_MAX gives 0, the same as a missing file, because the result is a qint32.
    if (path.isEmpty() || !info.exists() || info.size() > INT32_MAX)
        return 0;
    return qint32(info.size());
}

bool cFile::Openfile(const QString& path, bool forOutput, bool forAppend)
{
    // Closing first lets one cFile be reopened; the line counter restarts for the new file.
    Closefile();
    m_LinePosition = 0;
    auto file = std::make_unique<QFile>(path);
    // forOutput wins over forAppend: (true, true) truncates the file.
    const QIODevice::OpenMode mode = forOutput   ? QIODevice::WriteOnly | QIODevice::Truncate
                                     : forAppend ? QIODevice::WriteOnly | QIODevice::Append
                                                 : QIODevice::ReadOnly;
    // The old file is already closed, and m_file stays empty here, so IsOpen returns false after a
    // failed open.
    if (path.isEmpty() || !file->open(mode)) {
        m_LastError = path.isEmpty() ? QStringLiteral("Tomt filnavn") : file->errorString();
        return false;
    }
    m_file = std::move(file);
    m_stream = std::make_unique<QTextStream>(m_file.get());
    m_stream->setEncoding(QStringConverter::Utf8);
    return true;
}

QString cFile::ReadLine()
{
    if (!m_stream)
        return QString();
    QString line;
    // At the end of the stream, as on a read failure, empty text is returned and m_LastError is
    // set from the file; LinePosition counts only lines actually read.
    if (!m_stream->readLineInto(&line)) {
        m_LastError = m_file->errorString();
        return QString();
    }
    ++m_LinePosition;
    m_LastLine = line;
    return line;
}

void cFile::WriteLine(const QString& text)
{
    if (!m_stream)
        return;
    *m_stream << text << "\r\n";
    if (m_stream->status() != QTextStream::Ok)
        m_LastError = m_file->errorString();
}

bool cFile::IsEof() const { return !m_stream || m_stream->atEnd(); }

void cFile::Closefile()
{
    // Flushing before the stream is destroyed makes buffered text reach the file before it is
    // closed.
    if (m_stream)
        m_stream->flush();
    m_stream.reset();
    if (m_file)
        m_file->close();
    m_file.reset();
}

} // namespace component
