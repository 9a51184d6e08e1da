/*
 * Reads archive entries with libzip under a size cap of MaxEntrySize. The constructor opens the
 * file read-only and turns common open errors into Norwegian messages. open() refuses an entry
 * whose directory size is over the cap and returns a ZipEntryDevice, which counts the bytes
 * actually unpacked and fails once they pass the cap. check() reads that device's flags after
 * reading and throws the matching Error.
 */
#include "host/filereader/ZipArchive.h"

#include "host/core/Error.h"

#include <QFile>
#include <zip.h>

namespace host::filereader {

namespace {
// Rounds up to whole mebibytes: 1 byte gives "1", and MaxEntrySize plus one byte gives "201".
QString megabytes(qint64 bytes) { return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

Error tooLarge(const QString& name, qint64 size)
{
    return Error(QStringLiteral("regnearket er for stort når det pakkes ut (%1 er over %2 MB; grensen er %3 MB).")
                     .arg(name, megabytes(size), megabytes(ZipArchive::MaxEntrySize)));
}

// One entry's bytes, unpacked as they are read.
class ZipEntryDevice : public QIODevice {
public:
    // Opens itself so it can be read at once; it owns the libzip file and closes it on
    // destruction.
    explicit ZipEntryDevice(zip_file_t* file) : m_file(file) { open(QIODevice::ReadOnly); }
    ~ZipEntryDevice() override { zip_fclose(m_file); }
    // Unpacked data cannot be sought, only read forward.
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_tooLarge; }
    bool failed() const { return m_failed; }
    qint64 unpacked() const { return m_unpacked; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Once failed, every later read fails too, so a reader cannot go on past the error.
        if (m_failed)
            return -1;
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (got < 0) {
            m_failed = true;
            setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
            return -1;
        }
        m_unpacked += got;
        // Counted on the bytes actually unpacked, so an entry whose directory size is smaller than
        // its real size is still stopped; both flags are set so check can report it as too large.
        if (m_unpacked > ZipArchive::MaxEntrySize) {
            m_failed = m_tooLarge = true;
            setErrorString(QStringLiteral("too large"));
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    qint64 m_unpacked = 0;
    bool m_failed = false;
    bool m_tooLarge = false;
};
// libzip's reasons are English: the usual ones in our words.
QString openFailure(int code, const QString& libraryText)
{
    switch (code) {
    case ZIP_ER_NOZIP: return QStringLiteral("den er ikke et zip-arkiv");
    case ZIP_ER_INCONS: return QStringLiteral("arkivet er skadet");
    case ZIP_ER_READ:
    case ZIP_ER_OPEN: return QStringLiteral("filen kan ikke leses");
    case ZIP_ER_MEMORY: return QStringLiteral("det er ikke nok minne");
    default: return libraryText;
    }
}
} // namespace

ZipArchive::ZipArchive(const QString& path)
{
    int code = 0;
    // encodeName gives the path in the file system's encoding.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t error;
        // A zip_error built from the code yields libzip's own text for codes without a Norwegian
        // one.
        zip_error_init_with_code(&error, code);
        const QString why = openFailure(code, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        throw Error(QStringLiteral("filen ser ut som en zip-fil (regneark), men kan ikke åpnes: %1.").arg(why));
    }
}

ZipArchive::~ZipArchive()
{
    // zip_discard closes the archive without writing anything back.
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::contains(const QString& name) const
{
    // ZIP_FL_NOCASE matches names whatever their case.
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<QIODevice> ZipArchive::open(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, utf8.constData(), ZIP_FL_NOCASE, &stat) != 0)
        throw Error(QStringLiteral("regnearket mangler delen %1.").arg(name));
    // Size is compared only when libzip reports it; the unpacked-byte count still applies either
    // way.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(MaxEntrySize))
        throw tooLarge(name, qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(INT64_MAX))));
    zip_file_t* file = zip_fopen(m_zip, utf8.constData(), ZIP_FL_NOCASE);
    if (!file)
        throw Error(QStringLiteral("delen %1 av regnearket kan ikke leses: %2.")
                        .arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    return std::make_unique<ZipEntryDevice>(file);
}

QByteArray ZipArchive::read(const QString& name) const
{
    const std::unique_ptr<QIODevice> device = open(name);
    QByteArray bytes = device->readAll();
    // readAll returns what it got when a read fails, so the flags must be checked here.
    check(*device, name);
    return bytes;
}

void ZipArchive::check(const QIODevice& device, const QString& name)
{
    // The cast holds only for devices made by open().
    const auto& entry = static_cast<const ZipEntryDevice&>(device);
    if (entry.exceeded())
        throw tooLarge(name, entry.unpacked());
    if (entry.failed())
        throw Error(QStringLiteral("delen %1 av regnearket er skadet: %2.").arg(name, entry.errorString()));
}

} // namespace host::filereader
