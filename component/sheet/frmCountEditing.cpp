/*
 * Turns what the user types, clicks or picks in the count grid into line values: the grid's
 * start-edit, check-edit, button, key, header-click and selection events each pick their work by
 * the column key that m_Lines gives for the grid's data column. A typed count is checked,
 * converted to base units, weighed against earlier counts, and written with its difference to book
 * stock. Typed storages and locations are matched first in the item's own lists and then by name
 * in the database, with a picker as the last resort. The type-ahead search is created on first
 * use, and its selection is routed back through smart_ItemSelected and then through the Enter
 * handling, which moves the cursor on.
 */
#include "component/sheet/frmCount.h"

#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"
#include "host/ui/SmartSearch.h"

namespace component {

using host::db::numberLiteral;
using host::db::containsPattern;
using host::db::quoteText;

namespace {

// Display columns the Enter key moves between (item, name, storage,
// location, unit, amount, count, difference).
constexpr int ItemColumn = 1;
// Enter on the item column moves here, or to the count column while bulk loading.
constexpr int StorageColumn = 3;
constexpr int LocationColumn = 4;
constexpr int UnitColumn = 5;
constexpr int CountColumn = 7;



// A text that host::Amount can parse after trimming counts as a number; storage input uses this to
// decide between matching by id and matching by name.
bool isNumber(const QString& text) { return host::Amount::parse(text.trimmed()).has_value(); }

// The id and name of the one row whose name holds the typed text; none when
// no row or several do (the user then picks): a part of a name that fits
// more than one must not become one of them unasked.
bool lookUpIdAndName(host::Session& us, const QString& table, const QString& where, QString& id, QString& name)
{
    // Fetching at most two rows is enough to tell exactly one match apart from several.
    const host::db::Rows rows =
        us.db().select(QStringLiteral("select top 2 ID, Navn from ") + table + QStringLiteral(" where ") + where);
    if (rows.rows.size() != 1)
        return false;
    id = host::db::valueText(rows.rows.front().value(0));
    name = host::db::valueText(rows.rows.front().value(1));
    // A row with an empty id or name is treated as no match.
    return !id.isEmpty() && !name.isEmpty();
}

} // namespace

// Setting cancel refuses the edit. The checks apply in order: a line without an item can only be
// edited in its item column; while bulk loading only the count column opens; the unit column is
// locked while base amounts are shown; otherwise the layout's "edit" value for the column must be
// positive.
void frmCount::lcReg_StartEdit(int col, int row, bool& cancel)
{
    try {
        // ColData maps the display column to the data column that m_Lines and the layout are keyed
        // by.
        const int c = lcReg().ColData(col);
        if (cell(row, m_Lines.col().ident).trimmed().isEmpty() && c != m_Lines.col().ident)
            cancel = true; // a line is started in its item column
        else if (m_IsBulkLoading)
            cancel = m_Lines.keyOf(c).trimmed().toLower() != QLatin1String("count");
        else if (m_Lines.col().unit > 0 && c == m_Lines.col().unit)
            cancel = chkShowBaseAmount.Value();
        else
            cancel = ToAmount(GetColumnValue(QStringLiteral("edit"), c, m_ListLayout)) <= host::Amount();
    } catch (const std::exception& e) {
        // On an exception the error is logged and cancel keeps whatever value it had reached.
        p_LogError(QStringLiteral("lcReg_StartEdit"), e);
    }
}

// Applies the text the user has just typed, according to the column's key. Setting cancel rejects
// the text, and nothing after it runs.
void frmCount::lcReg_CheckEdit(int col, int row, QString& text, bool& cancel)
{
    try {
        const QString key = m_Lines.keyOf(lcReg().ColData(col)).toLower();
        if (key == QLatin1String("ident")) {
            p_SetItemOnLine(text, row);
        } else if (key == QLatin1String("count")) {
            // A refused count leaves the line as it was and the keyboard in
            // its cell, for the count to be typed again.
            cancel = !p_StoreTypedCount(row, text);
            if (cancel)
                return;
        } else if (key == QLatin1String("storage")) {
            if (!text.trimmed().isEmpty())
                p_SetTypedStorage(row, col, text.trimmed());
        } else if (key == QLatin1String("location")) {
            if (!text.trimmed().isEmpty())
                p_SetTypedLocation(row, col, text.trimmed());
        } else if (key == QLatin1String("unit")) {
            // An empty unit is accepted without change; a non-empty one is refused when
            // p_SetTypedUnit fails.
            cancel = !text.trimmed().isEmpty() && !p_SetTypedUnit(row, text);
            if (cancel)
                return;
        }
        // A count, storage or location can give this line the same position as another line, so
        // the lines are merged and work continues on the row the merge returns.
        if (key == QLatin1String("count") || key == QLatin1String("storage") || key == QLatin1String("location"))
            row = p_MergeSamePosition(row, true);
        m_IsDirty = true;
        p_ShowLineCount();
        lcReg().RedrawRow(row);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_CheckEdit"), e);
    }
}

// Returns false to cancel the edit. Example: typing 3 in a unit whose conversion factor is 12,
// with base amounts hidden, gives 36 in base units; if the book stock is 40, the line stores count
// 36 and difference -4.
bool frmCount::p_StoreTypedCount(int row, const QString& text)
{
    // Earlier count lines hold base units, so the double-count check weighs
    // the count in base units too; what it resolves is stored as it comes.
    QString count = text;
    if (!count.trimmed().isEmpty()) {
        // ReadTypedCount yields nothing for text it cannot read; that case is refused with no
        // reason given.
        const std::optional<host::Amount> typed = ReadTypedCount(count);
        std::optional<host::Amount> inBase;
        try {
            if (typed)
                inBase = chkShowBaseAmount.Value() ? *typed : *typed * p_GetConversionFactor(row);
        } catch (const host::Error& e) {
            return p_RefuseCount(text, e.description());
        }
        if (!inBase)
            return p_RefuseCount(text, QString());
        count = inBase->toString();
        try {
            p_CheckCountedBefore(row, count);
        } catch (const host::Error& e) {
            // Merged with an earlier count, the sum can pass the range.
            if (e.number() != host::Amount::OverflowError)
                throw;
            return p_RefuseCount(text, e.description());
        }
    }

    // Storage and location are both required before a count is accepted, except during bulk
    // loading.
    if (!m_IsBulkLoading
        && (cell(row, m_Lines.col().storage_id).trimmed().isEmpty() || cell(row, m_Lines.col().location_id).trimmed().isEmpty())) {
        ui().MsgBox(GetMessage(QStringLiteral("required"), m_Messages), MsgButtons::OK, MsgIcon::Information,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return false;
    }
    // A line without an item cannot hold a count, so it is cleared instead.
    if (cell(row, m_Lines.col().ident).isEmpty()) {
        p_ClearLine(row);
    } else if (count.trimmed().isEmpty()) {
        m_Lines.setCountAndDiffer(row, QString(), host::Amount());
    } else {
        // Count and difference are written together or not at all.
        const host::Amount counted = ToAmount(count);
        const host::Amount book = p_BookStock(row);
        host::Amount differ;
        try {
            // The subtraction can throw when the result leaves the Amount range; the line is then
            // left untouched.
            differ = counted - book;
        } catch (const host::Error& e) {
            return p_RefuseCount(text, e.description());
        }
        setCell(row, m_Lines.col().count, counted.toString());
        setCell(row, m_Lines.col().differ, differ.toString());
        // The typed count replaces any filled-out value, so the line stops following the book
        // stock.
        m_Lines.forgetFilledOut(row);
        p_EnsureEmptyLastLine();
    }
    return true;
}

// Always returns false, so callers can return its result directly as the refusal.
bool frmCount::p_RefuseCount(const QString& typed, const QString& reason)
{
    ui().MsgBox(NotACountMessage(typed, reason), MsgButtons::OK, MsgIcon::Exclamation,
                GetMessage(QStringLiteral("form_caption"), m_Messages));
    return false;
}

// A numeric text is looked up by id in column 1 of the item's storages, any other text by name in
// column 2; FindRow gives 0 when nothing matches.
void frmCount::p_SetTypedStorage(int row, int col, const QString& text)
{
    TextTable list;
    p_GetItemStorages(list, cell(row, m_Lines.col().ident));
    // The amount shown belongs to the old position, so it is cleared before the storage changes.
    setCell(row, m_Lines.col().amount, QString());

    QString id;
    QString name;
    bool found = false;
    const int listRow = isNumber(text) ? list.FindRow(text, 1, 1) : list.FindRow(text, 1, 2);
    if (listRow > 0) {
        id = list.TextArray(1, listRow);
        name = list.TextArray(2, listRow);
        found = true;
    } else if (!isNumber(text)) {
        // Only a name is looked up in the database; a number that is not one of the item's
        // storages goes straight to the picker.
        found = lookUpIdAndName(*m_us, QStringLiteral("c..lager"), QStringLiteral("Navn like ") + containsPattern(text),
                                id, name);
    }

    if (found) {
        setCell(row, m_Lines.col().storage_id, id);
        setCell(row, m_Lines.col().storage, name);
        // A new storage resets the location to id 0 with no name. Since "0" is not empty, the
        // stock figures below are fetched for location 0.
        setCell(row, m_Lines.col().location_id, QStringLiteral("0"));
        setCell(row, m_Lines.col().location, QString());
    } else {
        p_SelectStorageOrLocation(row, col, true);
    }
    if (!cell(row, m_Lines.col().storage_id).isEmpty() && !cell(row, m_Lines.col().location_id).isEmpty())
        p_FillStockFigures(row, false);
}

// Location text is tried as a name before it is tried as an id, and the database lookup is limited
// to the line's storage.
void frmCount::p_SetTypedLocation(int row, int col, const QString& text)
{
    const qint32 storageId = m_Lines.id(row, m_Lines.col().storage_id);
    TextTable list;
    p_GetStorageLocations(list, storageId, cell(row, m_Lines.col().ident));
    setCell(row, m_Lines.col().amount, QString());

    QString id;
    QString name;
    bool found = false;
    int listRow = list.FindRow(text, 1, 2);
    if (listRow == 0)
        listRow = list.FindRow(text, 1, 1);
    if (listRow > 0) {
        id = list.TextArray(1, listRow);
        name = list.TextArray(2, listRow);
        found = true;
    } else {
        found = lookUpIdAndName(*m_us, QStringLiteral("c..varelokasjon"),
                                QStringLiteral("Navn like ") + containsPattern(text) + QStringLiteral(" and lagerid = ")
                                    + numberLiteral(qint64(storageId)),
                                id, name);
    }

    if (found) {
        setCell(row, m_Lines.col().location_id, id);
        setCell(row, m_Lines.col().location, name);
    } else {
        p_SelectStorageOrLocation(row, col, false);
    }
    if (!cell(row, m_Lines.col().storage_id).isEmpty() && !cell(row, m_Lines.col().location_id).isEmpty())
        p_FillStockFigures(row, false);
}

bool frmCount::p_SetTypedUnit(int row, const QString& text)
{
    // A unit the item has is taken as if picked from its list; any other is
    // refused with the library's reason, the line left as it was.
    try {
        p_SetLineUnit(row, text.trimmed());
    } catch (const host::Error& e) {
        ui().MsgBox(e.description(), MsgButtons::OK, MsgIcon::Exclamation,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return false;
    }
    return true;
}

// Opens the item search or the storage or location picker from a cell button. Nothing happens
// during bulk loading.
void frmCount::lcReg_ButtonClick(int col, int row, const QString&)
{
    if (m_IsBulkLoading)
        return;
    try {
        const QString key = m_Lines.keyOf(lcReg().ColData(col)).toLower();
        if (key == QLatin1String("ident")) {
            // A cancelled search leaves the line as it was: it may hold a count.
            QString item = p_SearchItem(QString());
            if (!item.isEmpty()) {
                p_SetItemOnLine(item, row);
                m_IsDirty = true;
            }
            return;
        }
        if (key == QLatin1String("location")) {
            // A location can only be picked once the line has a positive storage id.
            if (m_Lines.amount(row, m_Lines.col().storage_id) <= host::Amount())
                return;
            setCell(row, m_Lines.col().amount, QString());
            p_SelectStorageOrLocation(row, col, false);
            m_IsDirty = true;
            lcReg().Refresh();
        } else if (key == QLatin1String("storage")) {
            setCell(row, m_Lines.col().amount, QString());
            p_SelectStorageOrLocation(row, col, true);
            m_IsDirty = true;
        }
        if (!cell(row, m_Lines.col().storage_id).isEmpty() && !cell(row, m_Lines.col().location_id).isEmpty()) {
            p_FillStockFigures(row, false);
            lcReg().RedrawRow(row);
        }
        // A picked storage or location can make the line's position equal another line's, so the
        // lines are merged here as after typing.
        p_MergeSamePosition(row, true);
        p_ShowLineCount();
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_ButtonClick"), e);
    }
}

// Enter moves the cursor: from item to storage, or to count while bulk loading; from location to
// count when no packages exist, otherwise the grid's own handling applies; from unit to count; and
// from count to the next row's item column, or its count column while bulk loading.
void frmCount::lcReg_JumpKey(int col, int row, int keyCode, bool& handled)
{
    try {
        Grid& grid = lcReg();
        if (keyCode == KeyEnter) {
            switch (col) {
            case ItemColumn:
                // Without an item (a search cancelled) the keyboard stays
                // for the item to be typed or scanned again.
                if (!cell(row, m_Lines.col().ident).trimmed().isEmpty())
                    grid.setCol(m_IsBulkLoading ? CountColumn : StorageColumn);
                handled = true;
                break;
            case LocationColumn:
                if (!p_HasPackages()) {
                    grid.setCol(CountColumn);
                    handled = true;
                }
                break;
            case UnitColumn:
                grid.setCol(CountColumn);
                handled = true;
                break;
            case CountColumn:
                if (row < grid.Rows())
                    grid.setCurrentCell(m_IsBulkLoading ? col : ItemColumn, row + 1);
                handled = true;
                break;
            default:
                break;
            }
        }
        // This check runs for any key, not only Enter: leaving the count column on the last row
        // appends a row and moves the cursor to its item column.
        if (m_Lines.col().count > 0 && grid.ColData(col) == m_Lines.col().count && row == grid.Rows()) {
            grid.setRows(grid.Rows() + 1);
            grid.setCurrentCell(ItemColumn, grid.Rows());
        }
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_JumpKey"), e);
    }
}

// The package query runs only while m_HasPackages holds no value; its answer, true when some
// package row has a positive ID, is kept after that.
bool frmCount::p_HasPackages()
{
    if (!m_HasPackages)
        m_HasPackages = ToAmount(m_us->db().getsql(QStringLiteral("Select TOP 1 ID as it From c..VarePakning"),
                                                   QStringLiteral("it"), QStringLiteral("0")))
            > host::Amount();
    return *m_HasPackages;
}

// Only a click on the header row (row 0) sorts, and only the item-name, storage, location and
// ident columns can be sorted.
void frmCount::lcReg_Click(int col, int row)
{
    if (row != 0)
        return;
    try {
        const int c = lcReg().ColData(col);
        const QString key = m_Lines.keyOf(c).toLower();
        if (key != QLatin1String("itemname") && key != QLatin1String("storage") && key != QLatin1String("location")
            && key != QLatin1String("ident"))
            return;
        const BusyPointerScope busy(ui());
        m_Lines.sortBy(c, m_SortDirection);
        lcReg().setSortIndicator(col, m_SortDirection != 0);
        // The sort uses the current direction and then flips it. Example: with direction 1, the
        // click sorts with 1, shows the indicator as set, and the next click sorts with 0.
        m_SortDirection = m_SortDirection == 1 ? 0 : 1;
        p_RefreshSheet();
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_Click"), e);
    }
}

void frmCount::lcReg_SelChange(int col, int)
{
    try {
        // Status panel 1 shows the layout's "tip" text for the selected column.
        if (m_Menu)
            m_Menu->SetPanelText(1, GetColumnValue(QStringLiteral("tip"), lcReg().ColData(col), m_ListLayout));
        lcReg().Refresh();
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_SelChange"), e);
    }
}

// Gives null when the search has not been created or holds another type.
host::ui::qTemplate* frmCount::smartSearch() const { return dynamic_cast<host::ui::qTemplate*>(m_Smart.get()); }

bool frmCount::p_InitSmartSearch()
{
    if (m_Smart)
        return true;
    try {
        auto smart = m_us->create<host::ui::qTemplate>(QString::fromLatin1(host::ui::qTemplate::ProgId));
        // The callback sends each choice made in the list to smart_ItemSelected.
        smart->Setup(m_us, hWnd(), [this](const QString& value, int rowIndex) { smart_ItemSelected(value, rowIndex); });
        m_Smart = std::move(smart);
        return true;
    } catch (const std::exception&) {
        // On failure m_Smart stays empty, so the next lookup tries to create the search again.
        return false;
    }
}

void frmCount::lcReg_LookupKey(int col, int row)
{
    try {
        const int c = lcReg().ColData(col);
        // Only columns whose layout has a "smart" definition get a type-ahead list.
        QString definition = GetColumnValue(QStringLiteral("smart"), c, m_ListLayout);
        if (definition.trimmed().isEmpty() || !p_InitSmartSearch())
            return;
        const QString filterKey = GetColumnValue(QStringLiteral("smartfk"), c, m_ListLayout).trimmed();
        // With a filter key set, the value in the row's column named by that key is appended after
        // '|' to narrow the list.
        if (!filterKey.isEmpty())
            definition += QLatin1Char('|') + cell(row, FindKeyRow(QStringLiteral("name"), filterKey, m_ListLayout));
        host::ui::qTemplate& smart = *smartSearch();
        smart.Activate();
        smart.setColWidths(QStringLiteral("150,200"));
        // The tag carries the definition; smart_ItemSelected reads it back to decide what the
        // chosen value fills in.
        smart.setTag(definition);
    } catch (const std::exception&) {
        // The type-ahead list is a convenience; the cell works without it.
    }
}

// Only the tags "varenr" and "vareenhet" act; any other tag leaves the line as it is.
void frmCount::smart_ItemSelected(const QString& value, int)
{
    try {
        host::ui::qTemplate* smart = smartSearch();
        if (!smart)
            return;
        const QString tag = smart->Tag().toLower();
        Grid& grid = lcReg();
        if (tag == QLatin1String("varenr")) {
            // The open editor is closed first, so that its text does not overwrite the chosen
            // value.
            grid.EndEdit();
            QString item = value;
            p_SetItemOnLine(item, grid.Row());
        } else if (tag == QLatin1String("vareenhet")) {
            grid.EndEdit();
            p_SetLineUnit(grid.Row(), value);
        } else {
            return;
        }
        m_IsDirty = true;
        bool handled = false;
        // Simulating Enter moves the cursor on, just as finishing the edit by keyboard would.
        lcReg_JumpKey(grid.Col(), grid.Row(), KeyEnter, handled);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("smart_ItemSelected"), e);
    }
}

} // namespace component
