/*
 * Sets and changes the content of single lines in the count sheet: item, storage, location and
 * unit, the row count, and locations created on the way. An item fills in its storage and location
 * when each has exactly one choice, and then its stock figures. Storage and location pickers list
 * the item's own entries first and the rest second, and they guard against a second line with the
 * same position. Locations created through the picker are remembered so that they can be deleted
 * again later.
 */
#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/frmSelect.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vare.h"

namespace component {

namespace {

// p_EnsureEmptyLastLine adds no row beyond this count.
constexpr int MaxGridRows = 31999;
// How long the unit-change tip stays visible, in milliseconds.
constexpr int UnitTipMs = 3000;
// The display column of the count (item, name, storage, location, unit, amount, count).
constexpr int CountDisplayColumn = 7;

// A library list without its row of field names, less the rows whose id
// (column 1) the other list has.
TextTable listWithout(const host::text::Array2D& array, const TextTable& other)
{
    TextTable list;
    list.SetContents(array);
    // The first row holds field names, as stated above.
    list.DeleteRow(1);
    // Rows are deleted from the end backwards, so a deletion does not shift a row that has not
    // been checked yet.
    for (int r = list.RowCount(); r >= 1; --r) {
        if (other.FindRow(list.TextArray(1, r), 1, 1) > 0)
            list.DeleteRow(r);
    }
    return list;
}

// Rounds to two decimals, half away from zero, because integer division truncates toward zero once
// the half step has been added with the value's sign. Example: 1.235 gives 1.24, and -1.235 gives
// -1.24.
QString roundedTo2(host::Amount value)
{
    constexpr qint64 Step = host::Amount::Scale / 100;
    const qint64 raw = value.raw();
    return host::Amount::fromRaw((raw >= 0 ? raw + Step / 2 : raw - Step / 2) / Step * Step).toString();
}

} // namespace

void frmCount::p_SetItemOnLine(QString& item, int row)
{
    // The unit column in the layout must be the one m_Lines uses, or the unit cells written below
    // would land in the wrong column.
    if (FindKeyRow(QStringLiteral("name"), QStringLiteral("unit"), m_ListLayout) != m_Lines.col().unit)
        throw host::Error(QStringLiteral("Invalid layout"));

    if (item.trimmed().isEmpty()) {
        p_ClearLine(row);
    } else {
        QString itemName;
        QString fromEan;
        // When the item is found through an EAN, fromEan holds the item number it belongs to.
        if (p_DoesItemExistEx(item, fromEan)) {
            // The library's own number: the typed one may differ in case or blanks.
            item = fromEan.isEmpty() ? m_Vare->GetPropertyOnCurrent(QStringLiteral("varenr")) : fromEan;
            itemName = m_Vare->GetProperty(item, QStringLiteral("varenavn1"));
        } else {
            // An item not found directly goes to the search, which gets the typed text.
            const QString found = p_SearchItem(item);
            if (!found.isEmpty()) {
                item = found;
                itemName = m_Vare->GetProperty(item, QStringLiteral("varenavn1"));
            }
        }

        // No item found: the line stays as it was, so that a mistyped item
        // number does not wipe a line already counted.
        if (!itemName.trimmed().isEmpty()) {
            p_ClearLine(row);
            setCell(row, m_Lines.col().itemname, itemName);
            setCell(row, m_Lines.col().ident, item);

            TextTable storages;
            p_GetItemStorages(storages, item);
            // A single storage is filled in, and within it a single location.
            if (storages.RowCount() == 1) {
                setCell(row, m_Lines.col().storage_id, storages.TextArray(1, 1));
                setCell(row, m_Lines.col().storage, storages.TextArray(2, 1));
                TextTable locations;
                p_GetItemLocations(locations, ToLong(storages.TextArray(1, 1)), item);
                if (locations.RowCount() == 1) {
                    setCell(row, m_Lines.col().location_id, locations.TextArray(1, 1));
                    setCell(row, m_Lines.col().location, locations.TextArray(2, 1));
                }
            }
            // A company of one storage: the line takes the storage of the line above.
            if (cell(row, m_Lines.col().storage_id).isEmpty() && cell(row, m_Lines.col().location_id).isEmpty()
                && m_LagerAdm->getlist().size() == 2) {
                setCell(row, m_Lines.col().storage_id, cell(row - 1, m_Lines.col().storage_id));
                setCell(row, m_Lines.col().storage, cell(row - 1, m_Lines.col().storage));
            }
            if (!cell(row, m_Lines.col().storage_id).isEmpty() && !cell(row, m_Lines.col().location_id).isEmpty())
                p_FillStockFigures(row, false);

            setCell(row, m_Lines.col().unit, m_Vare->GetProperty(item, QStringLiteral("enhet")));
            setCell(row, m_Lines.col().UnitConversionFactor,
                    m_Vare->GetProperty(item, QStringLiteral("omregningsfaktor")));
            setCell(row, m_Lines.col().baseUnit, m_Vare->GetProperty(item, QStringLiteral("base_unit")));
        }
    }

    p_ShowLineCount();
    lcReg().RedrawRow(row);
    // A line still without an item stays the empty last line: no second one.
    if (row == lcReg().Rows() && !cell(row, m_Lines.col().ident).trimmed().isEmpty())
        lcReg().setRows(lcReg().Rows() + 1);
}

void frmCount::p_ClearLine(int row)
{
    // A row beyond the grid is ignored.
    if (lcReg().Rows() < row)
        return;
    m_Lines.clearRow(row);
    lcReg().Refresh();
    p_ShowLineCount();
}

void frmCount::p_EnsureEmptyLastLine()
{
    if (m_IsBulkLoading)
        return;
    const int last = lcReg().Rows();
    // A row is added when the cursor is on the last row or the last row has a count.
    if (lcReg().Row() != last && cell(last, m_Lines.col().count).isEmpty())
        return;
    if (last > MaxGridRows) {
        ui().MsgBox(GetMessage(QStringLiteral("too_many_lines"), m_Messages), MsgButtons::OK, MsgIcon::Information,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return;
    }
    lcReg().setRows(last + 1);
}

void frmCount::p_SelectStorageOrLocation(int row, int col, bool storage)
{
    const QString item = cell(row, m_Lines.col().ident);
    const qint32 storageId = m_Lines.id(row, m_Lines.col().storage_id);
    TextTable first;
    TextTable second;
    if (storage) {
        p_GetItemStorages(first, item);
        // The picker lists the item's own entries first and every other entry second.
        second = listWithout(m_LagerAdm->getlist(), first);
    } else {
        if (m_Lines.amount(row, m_Lines.col().storage_id) <= host::Amount())
            return;
        p_GetItemLocations(first, storageId, item);
        second = listWithout(
            m_LagerAdm->getlist(QStringLiteral(" lagerid = ") + host::db::numberLiteral(qint64(storageId)), true),
            first);
    }

    frmSelect select(ui());
    select.setData(first);
    select.setData2(second);
    // Only the location picker accepts a new name.
    select.AllowNew(!storage);
    const QRect cellRect = lcReg().CellRect(col, row);
    const ScreenInfo screen = ui().screen();
    // The picker opens at the cell; pixels are converted to twips.
    select.move(cellRect.left() * screen.twipsPerPixelX, cellRect.top() * screen.twipsPerPixelY);
    ui().showModal(select, this);

    if (storage) {
        // A result of -1 or lower means the storage pick was cancelled.
        if (select.Result() <= -1)
            return;
        setCell(row, m_Lines.col().storage_id, QString::number(select.Result()));
        setCell(row, m_Lines.col().storage, select.StringResult());
        setCell(row, m_Lines.col().location_id, QStringLiteral("0"));
        setCell(row, m_Lines.col().location, QString());
        TextTable locations;
        p_GetItemLocations(locations, select.Result(), item);
        if (locations.RowCount() == 1) {
            setCell(row, m_Lines.col().location_id, locations.TextArray(1, 1));
            setCell(row, m_Lines.col().location, locations.TextArray(2, 1));
        }
        // The position is on another line already: the user picks another location.
        if (p_IsDuplicateLine(item, row, true, 1)) {
            setCell(row, m_Lines.col().location_id, QString());
            setCell(row, m_Lines.col().location, QString());
        }
        return;
    }

    if (select.Result() > -1) {
        setCell(row, m_Lines.col().location_id, QString::number(select.Result()));
        setCell(row, m_Lines.col().location, select.StringResult());
    } else if (const QString name = select.StringResult().trimmed(); !name.isEmpty()) {
        const qint32 id = p_CreateLocation(name, storageId, false);
        if (id > 0) {
            setCell(row, m_Lines.col().location_id, QString::number(id));
            setCell(row, m_Lines.col().location, name);
        }
    }
}

// The search starts at row 1 at the earliest, skips the line itself, and stops at the first other
// line with the same item, storage and location.
bool frmCount::p_IsDuplicateLine(const QString& item, int row, bool silent, int startRow)
{
    const host::Amount storageId = m_Lines.amount(row, m_Lines.col().storage_id);
    const host::Amount locationId = m_Lines.amount(row, m_Lines.col().location_id);
    bool sameItem = false;
    bool duplicate = false;
    for (int r = std::max(startRow, 1); r <= m_Lines.RowCount() && !duplicate; ++r) {
        if (r == row || cell(r, m_Lines.col().ident) != item)
            continue;
        sameItem = true;
        duplicate = m_Lines.amount(r, m_Lines.col().storage_id) == storageId
            && m_Lines.amount(r, m_Lines.col().location_id) == locationId;
    }
    if (duplicate && !silent)
        ui().MsgBox(GetMessage(QStringLiteral("exist"), m_Messages), MsgButtons::OK, MsgIcon::Exclamation,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
    // The sheet is refreshed whenever another line has the same item, even when its position
    // differs.
    if (sameItem)
        p_RefreshSheet();
    return duplicate;
}

qint32 frmCount::p_CreateLocation(const QString& name, qint32 storageId, bool silent)
{
    const qint32 id = m_LagerAdm->CreateNewLocation(name, storageId);
    // Only locations that were created successfully are remembered, for p_DeleteCreatedLocations.
    if (id > 0)
        p_RememberCreatedLocation(id);
    else if (!silent)
        ui().MsgBox(m_LagerAdm->m_error(), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Error"));
    return id;
}

void frmCount::p_RememberCreatedLocation(qint32 id)
{
    m_CreatedLocations.SetTextArray(1, m_CreatedLocations.RowCount() + 1, QString::number(id));
}

void frmCount::p_DeleteCreatedLocations(qint32 locationId)
{
    // A positive id deletes just that location and leaves the remembered list as it is.
    if (locationId > 0) {
        m_LagerAdm->DeleteLocation(host::Amount::fromUnits(locationId));
        return;
    }
    // A location a stock position uses by now is refused; the others still go.
    for (int r = 1; r <= m_CreatedLocations.RowCount(); ++r) {
        try {
            m_LagerAdm->DeleteLocation(ToAmount(m_CreatedLocations.TextArray(1, r)));
        } catch (const std::exception& e) {
            p_LogError(QStringLiteral("p_DeleteCreatedLocations"), e);
        }
    }
}

void frmCount::p_SetLineUnit(int row, const QString& unit)
{
    const QString item = cell(row, m_Lines.col().ident);
    bool foundByEan = false;
    // Nothing changes for an empty unit, a row of 0 or less, a line without an item, or an item
    // the library does not know.
    if (unit.trimmed().isEmpty() || row <= 0 || item.trimmed().isEmpty()
        || !m_Vare->DoesArticleExistEx3(item, foundByEan, true))
        return;

    // The count is held in base units, and it is divided by the old factor to get the amount in
    // the old unit.
    const host::Amount inOldUnit = m_Lines.amount(row, m_Lines.col().count) / p_GetConversionFactor(row);
    const QString base = m_Vare->GetPropertyOnCurrent(QStringLiteral("base_unit"));
    const host::Amount factor = m_Vare->GetBaseUnitAmount(unit, item);

    setCell(row, m_Lines.col().unit, unit);
    setCell(row, m_Lines.col().UnitConversionFactor, factor.toString());
    m_IsDirty = true;
    // A filled-out count stays the book stock, whatever unit shows it.
    const bool counted = inOldUnit != host::Amount() && !m_Lines.isFilledOut(row);
    if (counted) {
        // The amount in the unit stays the same and the base count follows the new factor.
        // Example: 24 with factor 12 is 2 units; with factor 6 the count becomes 12.
        const host::Amount count = factor * inOldUnit;
        setCell(row, m_Lines.col().count, count.toString());
        setCell(row, m_Lines.col().differ, (count - p_BookStock(row)).toString());
    }
    lcReg().RedrawRow(row);
    // The tip shows the new base count, rounded, next to the count cell, but only when the unit
    // differs from the base.
    if (counted && factor != host::Amount::fromUnits(1)) {
        const QRect cellRect = lcReg().CellRect(CountDisplayColumn, row);
        ui().balloonTip(QPoint(cellRect.right(), cellRect.center().y()),
                        QStringLiteral("Telling i ") + base + QStringLiteral(" er nå ")
                            + roundedTo2(m_Lines.amount(row, m_Lines.col().count)),
                        MsgIcon::Information, UnitTipMs);
    }
}

} // namespace component
