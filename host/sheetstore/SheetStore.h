#pragma once
#include "host/session/HostObject.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QLockFile;

namespace host::db {
class Database;
}

namespace host::sheetstore {

// Whose stored sheet: a company number in one company database (its
// identity, host::db::Database::identity). Two files or two schemas of the
// same company number keep two sheets.
struct SheetOwner {
    QString database;
    QString company;
};

// A sheet as stored: its count moment (both empty for today) and its
// lines' texts in sheet order.
struct StoredSheet {
    QString countDate;
    QString countTime;
    QStringList lines;
};

// What a write brings: the count moment, how many lines the sheet has now
// (stored lines beyond that go), and the lines that changed, by number.
struct SheetChanges {
    QString countDate;
    QString countTime;
    int lineCount = 0;
    std::vector<std::pair<int, QString>> lines;
};

// A sheet of the same company number kept for another company database.
struct SheetElsewhere {
    QString database;
    int lines = 0;
};

// The user's unsaved count sheets, one per owner, in an SQLite file of
// their own in the user's data folder ("telleark.sqlite"). Every write is
// one transaction: the file holds the sheet before it or after it, never
// half of it, and a write that fails throws host::Error and changes nothing.
class SheetStore : public HostObject {
public:
    static constexpr const char* ProgId = "storagecount.SheetStore";

    SheetStore();
    explicit SheetStore(QString folder);
    ~SheetStore() override;

    // $STORAGECOUNT_DATA_DIR, else the user's data folder for the program.
    static QString defaultFolder();
    const QString& folder() const { return m_folder; }
    QString filePath() const;

    StoredSheet load(const SheetOwner& owner);
    void write(const SheetOwner& owner, const SheetChanges& changes);
    // The company number's sheets that are kept for other databases.
    std::vector<SheetElsewhere> elsewhere(const SheetOwner& owner);

    // The most the file may grow to: a write beyond it fails as on a full
    // disk (a quota; how a test fills the disk).
    void setSizeLimit(qint64 bytes);

private:
    db::Database& database();
    qint64 sheetId(const SheetOwner& owner, bool create);

    QString m_folder;
    std::unique_ptr<db::Database> m_database;
};

// One program at a time works on an owner's sheet: it loads it, changes it
// and writes it back under this lock, so that two programs of one user
// never write over each other's lines. A program that ends, however it
// ends, lets go of it. Sheets of one program share their owner's lock.
class SheetLock {
public:
    // Waits up to waitMs for the lock; throws host::Error naming the
    // program that holds it when it does not come.
    static std::shared_ptr<SheetLock> acquire(const QString& folder, const SheetOwner& owner, int waitMs);
    ~SheetLock();
    SheetLock(const SheetLock&) = delete;
    SheetLock& operator=(const SheetLock&) = delete;

private:
    explicit SheetLock(std::unique_ptr<QLockFile> file);
    std::unique_ptr<QLockFile> m_file;
};

} // namespace host::sheetstore
