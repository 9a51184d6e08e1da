// Shared by the fuzz programs: the fuzzer's bytes as the inputs the readers take.
#pragma once
#include "host/filereader/QelFileReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include <zip.h>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// A file path in a folder of this process, removed when the program ends.
inline QString scratchPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

inline QString writeScratch(const QString& name, const QByteArray& content)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Splits the input at a marker line into at most `parts` pieces, so one
// fuzz input can carry several files.
inline QList<QByteArray> splitParts(const QByteArray& input, int parts)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < parts - 1) {
        const qsizetype at = input.indexOf("\n----\n", from);
        if (at < 0)
            break;
        out << input.mid(from, at - from);
        from = at + 6;
    }
    out << input.mid(from);
    while (out.size() < parts)
        out << QByteArray();
    return out;
}

// Writes a zip file of the entries (name, bytes); answers its path.
inline QString writeScratchZip(const QString& name, const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    const QString path = scratchPath(name);
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot make %s", qPrintable(path));
    for (const auto& [entry, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || zip_file_add(archive, entry, source, ZIP_FL_OVERWRITE) < 0)
            qFatal("cannot add %s", entry);
    }
    if (zip_close(archive) != 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reads the file the way the count sheet does and every cell back; a
// refused file must say why.
inline void readCountFile(const QString& path)
{
    host::filereader::QelFileReader reader;
    if (!reader.OpenFile(path)) {
        if (reader.GetPreviousErrorMsg().isEmpty())
            qFatal("a refused file without a message");
        return;
    }
    const qint32 rows = reader.GetRowCount();
    for (qint64 row = 0; row < std::min(rows, 2000); ++row) {
        for (qint64 col = 0; col < 32; ++col)
            (void)reader.GetValue(row, col);
    }
}

} // namespace fuzz
