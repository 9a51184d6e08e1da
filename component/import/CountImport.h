#pragma once
#include "host/core/Amount.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace host::qf_lager {
class qf_lagerh;
}

namespace component {

class SheetContext;
class frmBuzy;
class ImportLog;
class CountLockHold;

// One received row as read: item number or EAN code, quantity in the item's
// unit, location name, storage id or name.
struct ImportRow {
    QString item;
    QString quantity;
    QString location;
    QString storage;
    // Where the log says the row stands: its own line in its file ("12",
    // "12 i telling.csv"); the import's row number when empty.
    QString where;

    // Nothing counted and nothing named: no item, no quantity, no location.
    bool isBlank() const;
};

// What the count-file and the hand-terminal import do differently.
struct ImportRules {
    QString lockDescription;
    QString caption;                  // of the progress window while working
    int firstLine = 1;                // the first row's number (its pause check)
    bool selectLocation = true;       // a row without a location takes the item's first in its storage
    // The double-count window: a condition on the count line's transdato
    // (DaysWindow, SinceWindow); empty when no double-count check is made.
    QString doubleCountWindow;
};

// The rows of one import into the count sheet, each checked and, when
// taken, added as a line: the item by number or EAN code, the storage and
// location by id or name, the stock position created when missing, the
// double-count check, the count and its difference. Every row gets a log
// entry. Holds the stock-count lock from construction until Finish or its
// end, stepping aside for posting and for a double-count dialog.
//
// A row is refused, never read as something else: a quantity that is no
// number or below zero, a storage (id or name) that is unknown whatever
// the location says, a count too large to convert or set against the book
// stock. A blank row is
// passed over (the empty rows between the counts of a spreadsheet).
//
// The hand-terminal import uses it as the count-file import does:
//   ImportLog log; log.Open(ImportLog::TerminalHeader, now);
//   ProgressScope progress(...);
//   CountImport import(sheet, log, progress.window(), rules);
//   for each row: import.Row(row, percent, values);
//   import.End();      // then the summary and log as p_ImportCountFile does
class CountImport {
public:
    CountImport(SheetContext& sheet, ImportLog& log, frmBuzy& progress, ImportRules rules);
    ~CountImport();
    CountImport(const CountImport&) = delete;
    CountImport& operator=(const CountImport&) = delete;

    // Progress, the pause step, then the row; the log says whether it was taken.
    void Row(int line, int percent, ImportRow row);
    // Lets the lock go; raises when it cannot.
    void Finish();
    // The end of the import: the lock let go, then the user told which rows
    // were added to a line already holding their position.
    void End();

    // Counted in the days before the moment.
    static QString DaysWindow(host::Amount days, const QString& moment);
    // Counted since the date.
    static QString SinceWindow(const QString& date);

private:
    // What the row's storage text named.
    enum class Storage { None, Id, Unknown };
    struct Place {
        QString storageGiven; // as the row gave it, for the log
        Storage storage = Storage::None;
        QString locationId;
        QString storageName;
    };
    // The storage as an id: the id of a storage there is stays, a name (or
    // "0") is looked up; empty when none.
    Storage p_ResolveStorage(ImportRow& row);
    QString p_StorageIdOfName(const QString& name);
    // The item found: the log entry's head; from here on the item's own
    // number, whether the row gave a code, blanks or another case.
    bool p_FindItem(int line, ImportRow& row);
    static QString p_Where(int line, const ImportRow& row);
    bool p_ReadCount(int line, const ImportRow& row, host::Amount& quantity);
    // The stock item's storage and location by name or id.
    bool p_FindPlace(int line, ImportRow& row, Place& place);
    // None when there is no storage of that id.
    std::optional<QString> p_StorageName(qint32 storageId);
    bool p_AddLine(int line, ImportRow& row, host::Amount quantity, Place& place);
    // A count past the Amount's range: the row's half-made line goes and
    // the row is refused; the import goes on under its lock.
    void p_RefuseOverflow(int line, const ImportRow& row, const QString& description);
    // The resolved count of a double count, else the count as it stands.
    void p_CheckDoubleCount(int sheetRow, ImportRow& row, Place& place, QString& count);
    // A new line after the sheet's lines, filled from the item library's
    // current item, its storage and location (the given ones, else the only
    // one there is) and stock figures; the count is the quantity in the
    // item's unit, converted to base units unless the imports take base
    // units. The line's row.
    int addCountLine(qint32 storageId, const QString& storageName, qint32 locationId, const QString& locationName,
                     host::Amount quantity);
    // The company's only storage, asked once; none when it has none or several.
    std::optional<std::pair<qint32, QString>> defaultStorage();
    // The line's stock position, created when missing; false when it cannot be.
    bool p_EnsurePosition(int line, int sheetRow, const QString& item);
    // The new line added to the line that holds its position already; the
    // row its count stands on.
    int p_MergeSamePosition(int sheetRow);

    SheetContext& m_sheet;
    ImportLog& m_log;
    frmBuzy& m_progress;
    ImportRules m_rules;
    std::unique_ptr<CountLockHold> m_lock;
    std::unique_ptr<host::qf_lager::qf_lagerh> m_lagerh;
    QHash<qint32, std::optional<QString>> m_storageNames;
    QHash<QString, QString> m_storageIds;
    // The count date stays while the import runs: asked once.
    bool m_historic = false;
    // "Rad 3: Tellingene er lagt sammen på linje 1: 10 PAK."
    QStringList m_merged;
    // The sheet's lines by position (SheetLines::positionKey).
    QHash<QString, int> m_positions;
    bool m_positionsRead = false;
    // The company's only storage (id -1 when it has none or several).
    std::optional<std::pair<qint32, QString>> m_defaultStorage;
};

} // namespace component
