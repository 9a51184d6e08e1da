#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

struct zip;

namespace host::filereader {

// A zip file read with libzip. Every entry is refused past a size limit:
// by its size in the zip directory before it is unpacked, and by the bytes
// actually unpacked while it is read (the directory may lie).
class ZipArchive {
public:
    static constexpr qint64 MaxEntrySize = 200LL * 1024 * 1024;

    // Throws host::Error (Norwegian) when the file is not a readable zip file.
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Names compared ignoring case, as spreadsheet programs write them variously.
    bool contains(const QString& name) const;
    // The entry as a stream; it reports a read error past the limit, which
    // check() then turns into an error.
    std::unique_ptr<QIODevice> open(const QString& name) const;
    // A small entry whole (workbook and relations).
    QByteArray read(const QString& name) const;
    // Throws when reading the stream failed: too large, or damaged.
    static void check(const QIODevice& device, const QString& name);

private:
    zip* m_zip = nullptr;
};

} // namespace host::filereader
