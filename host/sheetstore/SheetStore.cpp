/*
 * Keeps count sheets in a lazily opened SQLite file, one sheet row per (database, company) pair
 * with its lines keyed by number, and guards each owner's sheet across programs with a lock file.
 * load reads a sheet, write replaces its moment and changed lines inside one transaction, and
 * elsewhere lists the same company's sheets under other databases. Database failures that are not
 * host::Error are rewrapped as host::Error naming the file. SheetLock hands out one shared lock
 * per owner within a process and releases the file when its last holder drops it.
 */
#include "host/sheetstore/SheetStore.h"

#include "host/core/Error.h"
#include "host/db/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QThread>
#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace host::sheetstore {

namespace {

// Deleting a sheet row removes its lines through the cascade; "if not exists" lets the script run
// again on every open of an existing file.
const char* const Schema = R"(
create table if not exists sheet (
    id integer primary key,
    db text not null,
    company text not null,
    count_date text not null default '',
    count_time text not null default '',
    unique (db, company)
);
create table if not exists sheet_line (
    sheet integer not null references sheet(id) on delete cascade,
    line integer not null,
    cells text not null,
    primary key (sheet, line)
) without rowid;
)";

QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

SheetStore::SheetStore() : m_folder(defaultFolder()) {}

SheetStore::SheetStore(QString folder) : m_folder(std::move(folder)) {}

SheetStore::~SheetStore() = default;

QString SheetStore::defaultFolder()
{
    const QString overridden = qEnvironmentVariable("STORAGECOUNT_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString SheetStore::filePath() const { return QDir(m_folder).filePath(QStringLiteral("telleark.sqlite")); }

db::Database& SheetStore::database()
{
    if (m_database)
        return *m_database;
    try {
        if (!QDir().mkpath(m_folder))
            throw Error(QStringLiteral("mappen kan ikke lages"));
        auto opened = std::make_unique<db::SqliteDatabase>(filePath(), db::OpenMode::Create);
        opened->executeScript(QString::fromLatin1(Schema));
        // The member is set only after the schema script succeeds, so a failed open leaves the
        // store unopened and the next call tries again.
        m_database = std::move(opened);
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("Tellearkets lager %1 kan ikke åpnes: %2").arg(filePath(), describe(e)));
    }
    return *m_database;
}

qint64 SheetStore::sheetId(const SheetOwner& owner, bool create)
{
    const QVariantList key{owner.database, owner.company};
    const QString find = QStringLiteral("select id from sheet where db = ?1 and company = ?2");
    db::Rows found = database().query(find, key);
    // With create, a missing sheet row is inserted with an empty count moment and read back for
    // its id; without it, 0 means there is no sheet.
    if (found.rows.empty() && create) {
        database().execute(QStringLiteral("insert into sheet (db, company) values (?1, ?2)"), key);
        found = database().query(find, key);
    }
    return found.rows.empty() ? 0 : found.rows.front().front().toLongLong();
}

StoredSheet SheetStore::load(const SheetOwner& owner)
{
    StoredSheet sheet;
    try {
        const db::Rows head = database().query(
            QStringLiteral("select id, count_date, count_time from sheet where db = ?1 and company = ?2"),
            {owner.database, owner.company});
        if (head.rows.empty())
            return sheet;
        sheet.countDate = head.rows.front().at(1).toString();
        sheet.countTime = head.rows.front().at(2).toString();
        const db::Rows lines = database().query(
            QStringLiteral("select cells from sheet_line where sheet = ?1 order by line"), {head.rows.front().front()});
        sheet.lines.reserve(qsizetype(lines.rows.size()));
        for (const QVariantList& row : lines.rows)
            sheet.lines << row.front().toString();
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("Tellearket kan ikke leses fra %1: %2").arg(filePath(), describe(e)));
    }
    return sheet;
}

void SheetStore::write(const SheetOwner& owner, const SheetChanges& changes)
{
    try {
        db::Database& db = database();
        db::Transaction transaction(db);
        const qint64 id = sheetId(owner, true);
        db.execute(QStringLiteral("update sheet set count_date = ?2, count_time = ?3 where id = ?1"),
                   {id, changes.countDate, changes.countTime});
        db.execute(QStringLiteral("delete from sheet_line where sheet = ?1 and line > ?2"), {id, changes.lineCount});
        const QString put = QStringLiteral("insert or replace into sheet_line (sheet, line, cells) values (?1, ?2, ?3)");
        for (const auto& [line, cells] : changes.lines)
            if (line >= 1 && line <= changes.lineCount)
                db.execute(put, {id, line, cells});
        transaction.commit();
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("Tellearket kunne ikke lagres i %1: %2").arg(filePath(), describe(e)));
    }
}

std::vector<SheetElsewhere> SheetStore::elsewhere(const SheetOwner& owner)
{
    std::vector<SheetElsewhere> found;
    // The inner join leaves out sheets with no lines; each row is another database of the same
    // company number with its line count, sorted by database.
    const db::Rows rows = database().query(
        QStringLiteral("select s.db, count(*) from sheet s join sheet_line l on l.sheet = s.id"
                       " where s.company = ?1 and s.db <> ?2 group by s.db order by s.db"),
        {owner.company, owner.database});
    for (const QVariantList& row : rows.rows)
        found.push_back({row.at(0).toString(), int(row.at(1).toLongLong())});
    return found;
}

void SheetStore::setSizeLimit(qint64 bytes)
{
    const qint64 page = database().query(QStringLiteral("pragma page_size")).rows.front().front().toLongLong();
    // The limit is a page count, rounded down and at least one: 1,000,000 bytes over 4096-byte
    // pages gives 244.
    database().query(QStringLiteral("pragma max_page_count = %1").arg(std::max<qint64>(1, bytes / page)));
}

namespace {

// The locks this program holds, by file: its sheets share them.
std::map<QString, std::weak_ptr<SheetLock>>& heldLocks()
{
    // Entries are weak, so a lock goes when its last shared holder is destroyed; an expired entry
    // stays in the map and simply yields null.
    static std::map<QString, std::weak_ptr<SheetLock>> held;
    return held;
}

QString lockPath(const QString& folder, const SheetOwner& owner)
{
    // Hashing makes any database and company text a valid file name; the newline keeps ("ab","c")
    // apart from ("a","bc").
    const QByteArray key = (owner.database + QLatin1Char('\n') + owner.company).toUtf8();
    return QDir(folder).filePath(QStringLiteral("telleark-%1.lock")
                                     .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex())));
}

// A holder killed between creating its lock file and writing its process
// into it leaves a file that names nobody, which no holder alive would leave
// for long: once it still names nobody a moment later, it is taken over.
bool takeOverUnwritten(QLockFile& file)
{
    qint64 pid = 0;
    QString host, program;
    // Applies only when the file is held by another and its process, host and program cannot be
    // read.
    if (file.error() != QLockFile::LockFailedError || file.getLockInfo(&pid, &host, &program))
        return false;
    QThread::msleep(500);
    if (file.getLockInfo(&pid, &host, &program) || !file.removeStaleLockFile())
        return false;
    return file.tryLock(0);
}

} // namespace

std::shared_ptr<SheetLock> SheetLock::acquire(const QString& folder, const SheetOwner& owner, int waitMs)
{
    const QString path = lockPath(folder, owner);
    // A lock this process already holds for the owner is shared instead of locking the file a
    // second time.
    if (std::shared_ptr<SheetLock> held = heldLocks()[path].lock())
        return held;
    QDir().mkpath(folder);
    auto file = std::make_unique<QLockFile>(path);
    // Only a holder that is gone leaves a stale lock; a long count is no reason.
    file->setStaleLockTime(0);
    if (!file->tryLock(waitMs) && !takeOverUnwritten(*file)) {
        // A failure other than contention, such as a folder that cannot be written, has no holder
        // to name.
        if (file->error() != QLockFile::LockFailedError)
            throw Error(QStringLiteral("Tellearket for firma %1 kan ikke låses i %2.").arg(owner.company, folder));
        qint64 pid = 0;
        QString host;
        QString program;
        // The holder's details are read from the lock file for the message; when unreadable they
        // stay 0 and empty.
        file->getLockInfo(&pid, &host, &program);
        throw Error(QStringLiteral("Tellearket for firma %1 i %2 er i bruk av et annet program (%3, prosess %4); "
                                   "prøv igjen når det er ferdig.")
                        .arg(owner.company, owner.database, program)
                        .arg(pid));
    }
    std::shared_ptr<SheetLock> lock(new SheetLock(std::move(file)));
    heldLocks()[path] = lock;
    return lock;
}

SheetLock::SheetLock(std::unique_ptr<QLockFile> file) : m_file(std::move(file)) {}

SheetLock::~SheetLock() = default;

} // namespace host::sheetstore
