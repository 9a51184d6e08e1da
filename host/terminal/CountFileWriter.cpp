/*
 * Writes a count file into a folder so that the folder never holds it half written. The content
 * first goes to a hidden ".part" name beside the target, is flushed and fsynced, and is then
 * renamed to its real name; afterwards the folder itself is fsynced so the new entry reaches the
 * disk. Any failure removes the partial file and raises an Error naming the final path.
 */
#include "host/terminal/CountFileWriter.h"

#include "host/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace host::terminal {

namespace {

Error cannotWrite(const QString& path, const QString& reason)
{
    return Error(QStringLiteral("Tellefilen %1 kunne ikke skrives: %2").arg(QDir::toNativeSeparators(path), reason));
}

// A rename is on the disk only when the folder's entry is.
void syncFolder(const QString& folder)
{
    // O_DIRECTORY makes open fail on anything but a folder. A failed open is silent: the rename
    // has already happened, so the caller still gets the path.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString writeCountFile(const QString& folder, const QString& name, const QByteArray& content)
{
    const QDir dir(folder);
    const QString path = dir.filePath(name);
    // ".part" is no count file's name: the folder leaves it alone.
    const QString partial = dir.filePath(QLatin1Char('.') + name + QStringLiteral(".part"));
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw cannotWrite(path, file.errorString());
    // A short write, a failed flush of Qt's buffer and a failed fsync all count as failure. The
    // reason is read before close().
    const bool written = file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(partial);
        throw cannotWrite(path, reason);
    }
    // An existing file with the final name is never replaced, because POSIX rename would overwrite
    // it without notice; that is why the check comes before the rename.
    if (QFileInfo::exists(path) || ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        throw cannotWrite(path, QStringLiteral("navnet er opptatt eller mappen tar ikke imot filen"));
    }
    syncFolder(folder);
    return path;
}

} // namespace host::terminal
