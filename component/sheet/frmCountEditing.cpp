#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "host/core/NumberFormat.h"
#include "host/db/SqlQuote.h"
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
constexpr int StorageColumn = 3;
constexpr int LocationColumn = 4;
constexpr int UnitColumn = 5;
constexpr int CountColumn = 7;



bool isNumber(const QString& text) { return host::Amount::parse(text.trimmed()).has_value(); }

// The id and then the name of the first row a statement finds; found when both are non-empty.
bool lookUpIdAndName(host::Session& us, const QString& table, const QString& where, QString& id, QString& name)
{
    id = us.db().getsql(QStringLiteral("select top 1 ID from ") + table + QStringLiteral(" where ") + where,
                        QStringLiteral("ID"), QString()).toString();
    if (id.isEmpty())
        return false;
    name = us.db()
               .getsql(QStringLiteral("select top 1 Navn from ") + table + QStringLiteral(" where ID = ")
                           + numberLiteral(qint64(ToLong(id))),
                       QStringLiteral("Navn"), QString())
               .toString();
    return !name.isEmpty();
}

} // namespace

void frmCount::lcReg_StartEdit(int col, int row, bool& cancel)
{
    try {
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
        p_LogError(QStringLiteral("lcReg_StartEdit"), e);
    }
}

void frmCount::lcReg_CheckEdit(int col, int row, QString& text, bool&)
{
    try {
        const QString key = m_Lines.keyOf(lcReg().ColData(col)).toLower();
        if (key == QLatin1String("ident")) {
            p_SetItemOnLine(text, row);
        } else if (key == QLatin1String("count")) {
            if (!p_StoreTypedCount(row, text))
                return;
        } else if (key == QLatin1String("storage")) {
            if (!text.trimmed().isEmpty())
                p_SetTypedStorage(row, col, text);
        } else if (key == QLatin1String("location")) {
            if (!text.trimmed().isEmpty())
                p_SetTypedLocation(row, col, text);
        }
        m_IsDirty = true;
        p_ShowLineCount();
        lcReg().RedrawRow(row);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_CheckEdit"), e);
    }
}

bool frmCount::p_StoreTypedCount(int row, const QString& text)
{
    // Earlier count lines hold base units, so the double-count check weighs
    // the count in base units too; what it resolves is stored as it comes.
    QString count = text;
    if (!count.trimmed().isEmpty()) {
        const std::optional<host::Amount> typed = ParseCount(count);
        if (!typed) {
            const QString example = QStringLiteral("2") + host::NumberFormat::current().decimal + QStringLiteral("5");
            ui().MsgBox(QStringLiteral("«") + text.trimmed()
                            + QStringLiteral("» er ikke et gyldig antall. Skriv antallet som et tall, for eksempel 12 eller ")
                            + example + QStringLiteral("."),
                        MsgButtons::OK, MsgIcon::Exclamation, GetMessage(QStringLiteral("form_caption"), m_Messages));
            return false;
        }
        count = (chkShowBaseAmount.Value() ? *typed : *typed * p_GetConversionFactor(row)).toString();
        p_CheckCountedBefore(row, count);
    }

    if (!m_IsBulkLoading
        && (cell(row, m_Lines.col().storage_id).trimmed().isEmpty() || cell(row, m_Lines.col().location_id).trimmed().isEmpty())) {
        ui().MsgBox(GetMessage(QStringLiteral("required"), m_Messages), MsgButtons::OK, MsgIcon::Information,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return false;
    }
    if (cell(row, m_Lines.col().ident).isEmpty()) {
        p_ClearLine(row);
    } else if (count.trimmed().isEmpty()) {
        setCell(row, m_Lines.col().count, QString());
        setCell(row, m_Lines.col().differ, QString());
    } else {
        setCell(row, m_Lines.col().count, ToAmount(count).toString());
        p_EnsureEmptyLastLine();
        setCell(row, m_Lines.col().differ, (ToAmount(count) - p_BookStock(row)).toString());
    }
    return true;
}

void frmCount::p_SetTypedStorage(int row, int col, const QString& text)
{
    TextTable list;
    p_GetItemStorages(list, cell(row, m_Lines.col().ident));
    setCell(row, m_Lines.col().amount, QString());

    QString id;
    QString name;
    bool found = false;
    const int listRow = isNumber(text) ? list.FindRow(text.trimmed(), 1, 1) : list.FindRow(text, 1, 2);
    if (listRow > 0) {
        id = list.TextArray(1, listRow);
        name = list.TextArray(2, listRow);
        found = true;
    } else if (!isNumber(text)) {
        found = lookUpIdAndName(*m_us, QStringLiteral("c..lager"), QStringLiteral("Navn like ") + containsPattern(text),
                                id, name);
    }

    if (found) {
        setCell(row, m_Lines.col().storage_id, id);
        setCell(row, m_Lines.col().storage, name);
        setCell(row, m_Lines.col().location_id, QStringLiteral("0"));
        setCell(row, m_Lines.col().location, QString());
    } else {
        p_SelectStorageOrLocation(row, col, true);
    }
    if (!cell(row, m_Lines.col().storage_id).isEmpty() && !cell(row, m_Lines.col().location_id).isEmpty())
        p_FillStockFigures(row, false);
}

void frmCount::p_SetTypedLocation(int row, int col, const QString& text)
{
    const qint32 storageId = ToLong(cell(row, m_Lines.col().storage_id));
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
            if (ToAmount(cell(row, m_Lines.col().storage_id)) <= host::Amount())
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
        p_ShowLineCount();
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_ButtonClick"), e);
    }
}

void frmCount::lcReg_JumpKey(int col, int row, int keyCode, bool& handled)
{
    try {
        Grid& grid = lcReg();
        if (keyCode == KeyEnter) {
            switch (col) {
            case ItemColumn:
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
        if (m_Lines.col().count > 0 && grid.ColData(col) == m_Lines.col().count && row == grid.Rows()) {
            grid.setRows(grid.Rows() + 1);
            grid.setCurrentCell(ItemColumn, grid.Rows());
        }
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_JumpKey"), e);
    }
}

bool frmCount::p_HasPackages()
{
    if (!m_HasPackages)
        m_HasPackages = ToAmount(m_us->db().getsql(QStringLiteral("Select TOP 1 ID as it From c..VarePakning"),
                                                   QStringLiteral("it"), QStringLiteral("0")))
            > host::Amount();
    return *m_HasPackages;
}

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
        BusyPointer(ui());
        m_Lines.sortBy(c, m_SortDirection);
        lcReg().setSortIndicator(col, m_SortDirection != 0);
        m_SortDirection = m_SortDirection == 1 ? 0 : 1;
        p_RefreshSheet();
        NormalPointer(ui());
    } catch (const std::exception& e) {
        NormalPointer(ui());
        p_LogError(QStringLiteral("lcReg_Click"), e);
    }
}

void frmCount::lcReg_SelChange(int col, int)
{
    try {
        if (m_Menu)
            m_Menu->SetPanelText(1, GetColumnValue(QStringLiteral("tip"), lcReg().ColData(col), m_ListLayout));
        lcReg().Refresh();
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_SelChange"), e);
    }
}

host::ui::qTemplate* frmCount::smartSearch() const { return dynamic_cast<host::ui::qTemplate*>(m_Smart.get()); }

bool frmCount::p_InitSmartSearch()
{
    if (m_Smart)
        return true;
    try {
        auto smart = m_us->create<host::ui::qTemplate>(QString::fromLatin1(host::ui::qTemplate::ProgId));
        smart->Setup(m_us, hWnd(), [this](const QString& value, int rowIndex) { smart_ItemSelected(value, rowIndex); });
        m_Smart = std::move(smart);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void frmCount::lcReg_LookupKey(int col, int row)
{
    try {
        const int c = lcReg().ColData(col);
        QString definition = GetColumnValue(QStringLiteral("smart"), c, m_ListLayout);
        if (definition.trimmed().isEmpty() || !p_InitSmartSearch())
            return;
        const QString filterKey = GetColumnValue(QStringLiteral("smartfk"), c, m_ListLayout).trimmed();
        if (!filterKey.isEmpty())
            definition += QLatin1Char('|') + cell(row, FindKeyRow(QStringLiteral("name"), filterKey, m_ListLayout));
        host::ui::qTemplate& smart = *smartSearch();
        smart.Activate();
        smart.setColWidths(QStringLiteral("150,200"));
        smart.setTag(definition);
    } catch (const std::exception&) {
        // The type-ahead list is a convenience; the cell works without it.
    }
}

void frmCount::smart_ItemSelected(const QString& value, int)
{
    try {
        host::ui::qTemplate* smart = smartSearch();
        if (!smart)
            return;
        const QString tag = smart->Tag().toLower();
        Grid& grid = lcReg();
        if (tag == QLatin1String("varenr")) {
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
        lcReg_JumpKey(grid.Col(), grid.Row(), KeyEnter, handled);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("smart_ItemSelected"), e);
    }
}

} // namespace component
