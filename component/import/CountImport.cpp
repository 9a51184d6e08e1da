/*
 * Turns import rows into sheet lines while holding the sheet lock for the run. A caller makes one
 * CountImport per import, calls Row for each row in order and End once at the end. Row resolves
 * storage, item, count, location and then the new line, and each step that refuses a row logs its
 * own reason. A taken line gets its count in base units, an optional double-count check, a stock
 * position, book stock and differences, and is merged with an earlier line of the same position.
 * Storage names, storage ids and the sheet's positions are cached per import.
 */
#include "component/import/CountImport.h"
#include "host/stock/CountLines.h"

#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "component/common/Ui.h"
#include "component/common/Grid.h"
#include "component/common/frmBuzy.h"
#include "component/doublecount/DoubleCount.h"
#include "component/import/ImportLog.h"
#include "component/import/ItemPositions.h"
#include "component/save/SheetLock.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/qf_lagerh.h"
#include "host/stock/qf_vare.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/storageC.h"

#include <limits>

namespace component {

using host::Amount;
using host::db::numberLiteral;
using host::db::quoteText;

namespace {
const QString RoutineName = QStringLiteral("p_ImportCountFile");
const QString CountLineKinds = QStringLiteral(" and pickid in ") + host::stock::countPickIds();
const QString MergedRows =
    QStringLiteral("Disse radene gjaldt en vare, et lager og en lokasjon som allerede sto i bildet,"
                   " og er lagt sammen med den linjen:");

// Storage names remembered per import.
constexpr qsizetype MaxRememberedNames = 4096;

// Text to a 32-bit whole number with any fraction dropped; used for the storage and location ids
// written into the new line.
qint32 wholeNumber(const QString& text) { return qint32(ToAmount(text).truncated()); }
} // namespace

CountImport::CountImport(SheetContext& sheet, ImportLog& log, frmBuzy& progress, ImportRules rules)
    : m_sheet(sheet), m_log(log), m_progress(progress), m_rules(std::move(rules))
{
    // The lock is taken at construction and kept across rows; it is let go only by Finish, which
    // End and a double-count dialog call.
    m_lock = m_sheet.lock().hold(m_rules.lockDescription, RoutineName);
    m_historic = m_sheet.p_IsHistoricCount();
}

CountImport::~CountImport() = default;

void CountImport::Finish()
{
    if (m_lock)
        m_lock->release();
    // Resetting makes a second Finish, as after a dialog and then End, do nothing.
    m_lock.reset();
}

void CountImport::End()
{
    Finish();
    if (m_merged.isEmpty())
        return;
    // At most 20 merged rows are listed: with 23, the list ends with "... og 3 til".
    constexpr int Shown = 20;
    QStringList shown = m_merged.mid(0, Shown);
    if (m_merged.size() > Shown)
        shown << QStringLiteral("... og %1 til").arg(m_merged.size() - Shown);
    m_sheet.ui().MsgBox(MergedRows + QLatin1Char('\n') + shown.join(QLatin1Char('\n')), MsgButtons::OK,
                        MsgIcon::Information, m_rules.caption);
}

QString CountImport::DaysWindow(Amount days, const QString& moment)
{
    // The days taken from the moment rather than added to each line's date:
    // the same window, and the position's lines are found by their index.
    return QStringLiteral("transdato >= cast(") + quoteText(moment) + QStringLiteral(" as datetime) - ")
           + numberLiteral(days);
}

QString CountImport::SinceWindow(const QString& date) { return QStringLiteral("transdato >= ") + quoteText(date); }

bool ImportRow::isBlank() const
{
    // The storage alone does not make a row count: a row with only a storage is passed as blank.
    return item.trimmed().isEmpty() && quantity.trimmed().isEmpty() && location.trimmed().isEmpty();
}

void CountImport::Row(int line, int percent, ImportRow row)
{
    m_progress.setPercent(percent);
    m_sheet.lock().checkPause(line, m_progress, m_rules.lockDescription, m_rules.caption, m_rules.firstLine);
    if (row.isBlank()) {
        m_log.Pass();
        return;
    }

    Place place;
    // The storage text as the file gave it is kept for the log, because p_ResolveStorage rewrites
    // row.storage.
    place.storageGiven = row.storage;
    place.storage = p_ResolveStorage(row);
    bool taken = false;
    const int linesBefore = m_sheet.lines().RowCount();
    // The row that failed leaves no half-made line for a save to post.
    auto dropHalfMadeLine = [&] {
        // The line addCountLine appends is linesBefore + 1 in the 1-based rows, so only that one
        // is cleared.
        if (m_sheet.lines().RowCount() > linesBefore)
            m_sheet.lines().clearRow(linesBefore + 1);
    };
    try {
        Amount quantity;
        // The steps short-circuit, and each one that fails has already logged why, so a false here
        // is logged only as a rejection.
        taken = p_FindItem(line, row) && p_ReadCount(line, row, quantity) && p_FindPlace(line, row, place)
                && p_AddLine(line, row, quantity, place);
    } catch (const host::Error& e) {
        dropHalfMadeLine();
        // Only an amount overflow is refused per line while the rows go on; any other error is
        // passed up and ends the whole import.
        if (e.number() != Amount::OverflowError)
            throw;
        p_RefuseOverflow(line, row, e.description());
    } catch (...) {
        dropHalfMadeLine();
        throw;
    }
    if (taken)
        m_log.Add(line, ImportLog::Accepted());
    else
        m_log.Reject(line);
}

void CountImport::p_RefuseOverflow(int line, const ImportRow& row, const QString& description)
{
    // A double-count dialog lets the lock go; the rows after this one need it.
    if (!m_lock)
        m_lock = m_sheet.lock().hold(m_rules.lockDescription, RoutineName);
    m_log.Add(line, ImportLog::CountTooLarge(row.quantity, description));
}

CountImport::Storage CountImport::p_ResolveStorage(ImportRow& row)
{
    if (row.storage.trimmed().isEmpty()) {
        row.storage.clear();
        return Storage::None;
    }
    // Traced: "7" of an existing storage becomes Id "7"; "-3" or an id with no storage is Unknown;
    // "Lager A" becomes Id when a storage has that name and Unknown otherwise; "0" that names no
    // storage is None, as is a blank storage.
    const std::optional<Amount> number = Amount::parse(row.storage);
    if (number && *number != Amount()) {
        // An id is a whole number above 0 of a storage there is: -3, 1,5, one
        // past the ids' range or a deleted storage's id names none.
        if (*number < Amount() || !number->isWhole() || number->truncated() > std::numeric_limits<qint32>::max()
            || !p_StorageName(qint32(number->truncated())))
            return Storage::Unknown;
        row.storage = QString::number(number->truncated());
        return Storage::Id;
    }
    // A storage that is no number is a storage's name ("0" is looked up as one too).
    row.storage = p_StorageIdOfName(row.storage);
    if (!row.storage.isEmpty())
        return Storage::Id;
    return number ? Storage::None : Storage::Unknown;
}

QString CountImport::p_StorageIdOfName(const QString& name)
{
    // A name looked up once is answered from memory, including an empty id for a name no storage
    // has.
    const auto known = m_storageIds.constFind(name);
    if (known != m_storageIds.constEnd())
        return *known;
    // The quoting would drop a control character and find another storage's name.
    const QString id = host::db::quotesWhole(name)
        ? m_sheet.us()
              ->db()
              .getsql(QStringLiteral("select id as it from c..lager where navn = ") + quoteText(name),
                      QStringLiteral("it"), QString())
              .toString()
        : QString();
    // The names of a file are few; a file of garbage must not grow the memory.
    if (m_storageIds.size() < MaxRememberedNames)
        m_storageIds.insert(name, id);
    return id;
}

QString CountImport::p_Where(int line, const ImportRow& row)
{
    // The row's place in the file when given, the import line number otherwise.
    return row.where.isEmpty() ? QString::number(line) : row.where;
}

bool CountImport::p_FindItem(int line, ImportRow& row)
{
    if (row.item.trimmed().isEmpty()) {
        m_log.BeginNotFound(line, p_Where(line, row), row.item, row.quantity);
        m_log.Add(line, ImportLog::ItemMissing());
        return false;
    }
    QString fromEan;
    if (!m_sheet.p_DoesItemExistEx(row.item, fromEan)) {
        m_log.BeginNotFound(line, p_Where(line, row), row.item, row.quantity);
        m_log.Add(line, ImportLog::ItemUnknown(row.item));
        return false;
    }
    // The item found is the library's current item.
    const host::qf_varelib::qf_vare& items = m_sheet.itemLibrary();
    m_log.BeginFound(line, p_Where(line, row), row.item, items.GetPropertyOnCurrent(QStringLiteral("varenavn1")),
                     row.quantity);
    // From here the row holds the item number of the item found, so a different code that found it
    // is replaced.
    row.item = items.GetPropertyOnCurrent(QStringLiteral("varenr"));
    return true;
}

bool CountImport::p_ReadCount(int line, const ImportRow& row, Amount& quantity)
{
    if (const std::optional<Amount> count = ReadTypedCount(row.quantity)) {
        quantity = *count;
        return true;
    }
    // ReadTypedCount refused the text; the reason logged is missing for blank text, below zero
    // when IsCountBelowZero says so, and invalid otherwise.
    if (row.quantity.trimmed().isEmpty())
        m_log.Add(line, ImportLog::CountMissing());
    else if (IsCountBelowZero(row.quantity))
        m_log.Add(line, ImportLog::CountBelowZero(row.quantity));
    else
        m_log.Add(line, ImportLog::CountInvalid(row.quantity));
    return false;
}

bool CountImport::p_FindPlace(int line, ImportRow& row, Place& place)
{
    host::Session& us = *m_sheet.us();
    // An item without storage keeping is refused, whatever the row's storage.
    if (!m_sheet.stockLibrary().p_hasStorage(row.item)) {
        m_log.Add(line, ImportLog::NotStockItem());
        return false;
    }
    // The count belongs to the storage the row names: a location of that
    // name in another storage is no place for it.
    if (place.storage == Storage::Unknown) {
        m_log.Add(line, ImportLog::StorageUnknown(place.storageGiven));
        return false;
    }
    if (row.location.trimmed().isEmpty())
        row.location.clear();
    if (!row.location.isEmpty()) {
        TextTable found;
        // A name the quoting would change names no location.
        if (host::db::quotesWhole(row.location)) {
            // The lookup is bounded to the row's storage when it has one, and answers the
            // location's id and its storage's id.
            QString sql =
                QStringLiteral(";;select id, lagerid from c..varelokasjon where navn = ") + quoteText(row.location);
            if (!row.storage.isEmpty())
                sql += QStringLiteral(" and Lagerid = ") + numberLiteral(ToAmount(row.storage));
            found.SetContents(us.stdlib().runcomboquery(sql));
        }
        // The location's storage replaces the row's storage, so a location named without a storage
        // brings its storage along. No match, or a name not looked up, leaves both empty, and the
        // row is refused as an unknown location with its item cleared.
        row.storage = found.TextArray(2, 1);
        place.locationId = found.TextArray(1, 1);
        if (ToAmount(row.storage) == Amount()) {
            m_log.Add(line, ImportLog::LocationUnknown(row.location));
            row.item.clear();
            return false;
        }
    }
    // With no storage known, no name is looked up and no location chosen; the line's storage is
    // left to addCountLine.
    const qint32 storageId = ToLong(row.storage);
    if (storageId > 0) {
        place.storageName = p_StorageName(storageId).value_or(QString());
        // Under the selectLocation rule, a row with a storage but no location gets the item's
        // first location in that storage.
        if (m_rules.selectLocation && row.location.isEmpty() && ToLong(place.locationId) == 0)
            row.location = FirstLocationOfItem(m_sheet, row.item, storageId, place.locationId);
    }
    return true;
}

std::optional<QString> CountImport::p_StorageName(qint32 storageId)
{
    // Asked once per storage: the storages stay as they are while the lock is held.
    const auto known = m_storageNames.constFind(storageId);
    if (known != m_storageNames.constEnd())
        return *known;
    // The id comes along so that a storage without a name is still one.
    const TextTable found(m_sheet.us()->stdlib().runcomboquery(
        QStringLiteral(";;select ID, Navn from c..Lager where ID = ") + numberLiteral(qint64(storageId))));
    // A storage id that is not found is remembered as nullopt, so it is not asked again.
    const std::optional<QString> name = found.RowCount() > 0 ? std::optional(found.TextArray(2, 1)) : std::nullopt;
    // A file of made-up ids must not grow the memory.
    if (m_storageNames.size() < MaxRememberedNames)
        m_storageNames.insert(storageId, name);
    return name;
}

bool CountImport::p_AddLine(int line, ImportRow& row, Amount quantity, Place& place)
{
    SheetContext& s = m_sheet;
    // The grid's rows are 16-bit: the rest of the file is refused, not overflowed.
    if (s.lines().RowCount() >= SheetLines::MaxLines) {
        m_log.Add(line, ImportLog::SheetFull(SheetLines::MaxLines));
        return false;
    }
    // The item is the library's current one, as p_FindItem left it.
    const int sheetRow = addCountLine(wholeNumber(row.storage), place.storageName, wholeNumber(place.locationId),
                                      row.location, quantity);
    // The line holds the count in base units from here on, as earlier count lines do.
    QString count = s.lines().cell(sheetRow, s.lines().col().count);
    // The window is empty unless the rules give one, as the file import does only for warning days
    // above zero.
    if (!m_rules.doubleCountWindow.isEmpty())
        p_CheckDoubleCount(sheetRow, row, place, count);
    // A line that gets no position has already been cleared and logged by p_EnsurePosition.
    if (!p_EnsurePosition(line, sheetRow, row.item))
        return false;

    s.lines().setCountAndDiffer(sheetRow, count,
                                s.lines().bookStock(sheetRow, s.stockLibrary(), m_historic, s.countMoment()));
    if (s.lcReg().Rows() <= sheetRow)
        s.lcReg().setRows(sheetRow + 1);
    const int kept = p_MergeSamePosition(sheetRow);
    // When the line was merged into an earlier one, the file line and that line's merged text are
    // kept for End's message.
    if (kept != sheetRow)
        m_merged << QStringLiteral("Rad %1: ").arg(line) + s.p_MergedCountText(kept);
    s.lcReg().setRow(kept);
    s.setDirty(true);
    return true;
}

int CountImport::p_MergeSamePosition(int sheetRow)
{
    // The lines of the sheet by position, read once: a line this import adds
    // is the last one, so merging it away moves no other line.
    const SheetLines& lines = m_sheet.lines();
    // Built on the first call from the lines before this import's first line; when the sheet
    // already holds two lines of one position, the first is the one registered.
    if (!m_positionsRead) {
        for (int row = 1; row < sheetRow; ++row)
            if (const QString key = lines.positionKey(row); !key.isEmpty() && !m_positions.contains(key))
                m_positions.insert(key, row);
        m_positionsRead = true;
    }
    const QString key = lines.positionKey(sheetRow);
    // A line without a position key, or not counted, is never merged and never registered.
    if (key.isEmpty() || !lines.isCounted(sheetRow))
        return sheetRow;
    const auto other = m_positions.constFind(key);
    if (other == m_positions.constEnd()) {
        // The first imported line of a new position is registered, so later rows of the same
        // position merge into it.
        m_positions.insert(key, sheetRow);
        return sheetRow;
    }
    // p_MergeLines answers the row that is kept; the caller records a merge when it differs from
    // sheetRow.
    return m_sheet.p_MergeLines(sheetRow, *other, false);
}

void CountImport::p_CheckDoubleCount(int sheetRow, ImportRow& row, Place& place, QString& count)
{
    SheetContext& s = m_sheet;
    const auto& c = s.lines().col();
    const qint32 stockId = s.lines().id(sheetRow, SheetLines::StockIdColumn);
    // With a stock id, earlier count lines of that stock record are searched; without one, those
    // of the item at the line's location, through the join on varelager.
    const QString sql = stockId != 0
        ? QStringLiteral("select max(id) as it from c..leveringslinje where varenr = ") + quoteText(row.item)
            + QStringLiteral(" and varelagerid = ") + numberLiteral(qint64(stockId)) + QStringLiteral(" and ")
            + m_rules.doubleCountWindow + CountLineKinds
        : QStringLiteral(
              "select max(l.id) as it from c..leveringslinje l inner join c..varelager i on l.varelagerid = i.id"
              " where varenr = ")
            + quoteText(row.item) + QStringLiteral(" and i.lokasjonid = ")
            + numberLiteral(qint64(ToLong(place.locationId))) + QStringLiteral(" and ") + m_rules.doubleCountWindow
            + CountLineKinds;
    const qint32 earlier = ToLong(s.us()->db().getsql(sql, QStringLiteral("it"), -1));
    // Any value not above zero means no earlier line, and nothing is done.
    if (earlier <= 0)
        return;

    DoubleCount& doubleCount = s.doubleCount();
    // The user answers without the lock: posting must not wait for the dialog.
    const bool asks = !doubleCount.IsInSilentMode();
    // In silent mode no dialog is shown, so the lock is kept and no handling choice is stored.
    if (asks)
        Finish();
    const QVariant handled = doubleCount.Activate(earlier, row.item, count, row.storage, place.storageName,
                                                  row.location, place.locationId);
    // Anything but true from Activate becomes error 800, which ends the import, since Row passes
    // on every error but overflow.
    if (handled != QVariant(true))
        throw host::Error(800,
                          QStringLiteral("Feil under aktivering av dialog for dobbeltelling. ") + doubleCount.m_error);
    if (asks) {
        s.p_SetDoubleCountHandling(doubleCount.SelectedOption());
        m_lock = s.lock().hold(m_rules.lockDescription, RoutineName);
    }
    s.lock().checkPause(0, m_progress, m_rules.lockDescription, m_rules.caption);

    // The dialog's count replaces the line's count even when no storage comes back.
    count = doubleCount.RAntall();
    QString storageId = doubleCount.RLagerID();
    if (storageId.isEmpty())
        return;
    const QString before =
        s.lines().cell(sheetRow, c.storage_id) + QLatin1Char('/') + s.lines().cell(sheetRow, c.location_id);
    // "0" keeps the storage; any other id, with its name, replaces it on the line and in the row.
    if (storageId != QLatin1String("0")) {
        row.storage = storageId;
        place.storageName = doubleCount.RLager();
        s.lines().setCell(sheetRow, c.storage_id, storageId);
        s.lines().setCell(sheetRow, c.storage, place.storageName);
    }
    const QString locationId = doubleCount.RLokasjonID();
    if (!locationId.isEmpty() && locationId != QLatin1String("0")) {
        place.locationId = locationId;
        row.location = doubleCount.RLokasjon();
        s.lines().setCell(sheetRow, c.location_id, locationId);
        s.lines().setCell(sheetRow, c.location, row.location);
    }
    // Moved to another place: the figures and position are that place's.
    if (s.lines().cell(sheetRow, c.storage_id) + QLatin1Char('/') + s.lines().cell(sheetRow, c.location_id) != before)
        s.p_FillStockFigures(sheetRow, true);
}

bool CountImport::p_EnsurePosition(int line, int sheetRow, const QString& item)
{
    SheetContext& s = m_sheet;
    const auto& c = s.lines().col();
    if (s.lines().amount(sheetRow, SheetLines::StockIdColumn) > Amount())
        return true;
    if (!m_lagerh)
        m_lagerh = s.us()->create<host::qf_lager::qf_lagerh>(QStringLiteral("qf_lager.qf_lagerh"));
    // A result above 0 refills the line's stock figures, and the stock id is then checked again.
    if (m_lagerh->CreateStorageLocation(item, s.lines().amount(sheetRow, c.storage_id),
                                        s.lines().amount(sheetRow, c.location_id))
        > 0)
        s.p_FillStockFigures(sheetRow, true);
    if (s.lines().amount(sheetRow, SheetLines::StockIdColumn) > Amount())
        return true;

    // A line whose position cannot be made could never be saved: it goes.
    const QString storage = s.lines().cell(sheetRow, c.storage);
    const QString location = s.lines().cell(sheetRow, c.location);
    s.lines().clearRow(sheetRow);
    // Another line of the same item means this one is logged as counted already, naming that line;
    // otherwise the position could not be made.
    const int other = s.lines().findRow(item, 1, c.ident);
    m_log.Add(line, other > 0 && other != sheetRow ? ImportLog::AlreadyCounted(item, storage, location, other)
                                                   : ImportLog::CannotCreatePosition(item, storage, location));
    return false;
}

int CountImport::addCountLine(qint32 storageId, const QString& storageName, qint32 locationId,
                              const QString& locationName, Amount quantity)
{
    SheetContext& s = m_sheet;
    SheetLines& lines = s.lines();
    const auto& c = lines.col();
    const host::qf_varelib::qf_vare& items = s.itemLibrary();
    const QString item = items.GetPropertyOnCurrent(QStringLiteral("varenr"));
    // A current item without an item number is an error, which ends the import.
    if (item.trimmed().isEmpty())
        throw host::Error(QStringLiteral(
            "Kan ikke legge til vare. Varenummer ble ikke funnet i objektet som holder vareinformasjon"));
    const int row = lines.append();
    lines.setCell(row, c.ident, item);
    lines.setCell(row, c.itemname, items.GetPropertyOnCurrent(QStringLiteral("varenavn1")));

    // No storage from the file: the sole storage of the storage list is used, else the item's only
    // storage; with several, the storage stays empty.
    if (storageId <= 0) {
        TextTable storages;
        if (const auto only = defaultStorage()) {
            lines.setCell(row, c.storage_id, QString::number(only->first));
            lines.setCell(row, c.storage, only->second);
        } else if (s.p_GetItemStorages(storages, item); storages.RowCount() == 1) {
            lines.setCell(row, c.storage_id, storages.TextArray(1, 1));
            lines.setCell(row, c.storage, storages.TextArray(2, 1));
        }
    } else {
        lines.setCell(row, c.storage_id, QString::number(storageId));
        lines.setCell(row, c.storage, storageName);
        // A location is written only along with a storage, and only for a location id above 0.
        if (locationId > 0) {
            lines.setCell(row, c.location_id, QString::number(locationId));
            lines.setCell(row, c.location, locationName);
        }
    }
    // A line with a storage but no location gets the item's location in that storage when there is
    // exactly one.
    if (lines.amount(row, c.storage_id) > Amount() && lines.cell(row, c.location_id).isEmpty()) {
        TextTable locations;
        s.p_GetItemLocations(locations, lines.id(row, c.storage_id), item);
        if (locations.RowCount() == 1) {
            lines.setCell(row, c.location_id, locations.TextArray(1, 1));
            lines.setCell(row, c.location, locations.TextArray(2, 1));
        }
    }
    s.p_FillStockFigures(row, true);

    Amount factor = ToAmount(items.GetPropertyOnCurrent(QStringLiteral("omregningsfaktor")));
    // A conversion factor of 0 counts as 1. With factor 12 and quantity 3 the count is 36, unless
    // the sheet counts in base amounts, where it stays 3.
    if (factor == Amount())
        factor = Amount::fromUnits(1);
    lines.setCell(row, c.unit, items.GetPropertyOnCurrent(QStringLiteral("enhet")));
    lines.setCell(row, c.UnitConversionFactor, factor.toString());
    lines.setCell(row, c.baseUnit, items.GetPropertyOnCurrent(QStringLiteral("base_unit")));
    lines.setCell(row, c.count, (s.isCountInBaseAmount() ? quantity : quantity * factor).toString());
    lines.forgetFilledOut(row);
    return row;
}

std::optional<std::pair<qint32, QString>> CountImport::defaultStorage()
{
    // Worked out on the first call: the storage list's first row is dropped, and exactly one row
    // left gives that storage; otherwise -1 is kept, so later calls answer nullopt without asking
    // again.
    if (!m_defaultStorage) {
        TextTable storages;
        storages.SetContents(m_sheet.storageAdmin().getlist());
        storages.DeleteRow(1);
        m_defaultStorage = storages.RowCount() == 1
            ? std::pair(ToLong(storages.TextArray(1, 1)), storages.TextArray(2, 1))
            : std::pair(qint32(-1), QString());
    }
    if (m_defaultStorage->first < 0)
        return std::nullopt;
    return m_defaultStorage;
}

} // namespace component
