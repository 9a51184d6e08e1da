/*
 * Handles a count at a position that was already counted within a recent window, and keeps the
 * double-count and base-unit menu ticks. p_CheckCountedBefore skips row 0 and hands on to
 * p_CheckDoubleCount. That method looks for the latest delivery line for the item at the line's
 * stock or location within warningDays before the count moment. When one is found it shows the
 * m_DoubleCount dialog and takes back the count and possibly a new storage or location. The two
 * setters tick the menu and store the choice, reporting failures by message box.
 */
#include "component/sheet/frmCount.h"
#include "host/stock/CountLines.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/doublecount/DoubleCount.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

namespace component {

using host::db::numberLiteral;
using host::db::quoteText;

namespace {

const QString EndOfDay = QStringLiteral(" 23:59:59");

} // namespace

void frmCount::p_SetDoubleCountHandling(const QString& option)
{
    try {
        if (m_Menu) {
            // An empty option and "manual" both tick the dialog entry, while "new", "old" and
            // "merge" each tick only their own; any other text ticks none.
            m_Menu->ChkUnChkTool(QStringLiteral("double_use_dlg"),
                                 option.isEmpty() || option == QLatin1String("manual"));
            m_Menu->ChkUnChkTool(QStringLiteral("double_use_new"), option == QLatin1String("new"));
            m_Menu->ChkUnChkTool(QStringLiteral("double_use_old"), option == QLatin1String("old"));
            m_Menu->ChkUnChkTool(QStringLiteral("double_use_merge"), option == QLatin1String("merge"));
        }
        // The option reaches m_DoubleCount even when there is no menu.
        m_DoubleCount->setSelectedOption(option);
    } catch (const std::exception& e) {
        ui().MsgBox(QStringLiteral("Feil oppstod i funksjonen p_SetDoubleCountHandling: ") + host::describe(e),
                    MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
    }
}

void frmCount::p_SetIsImportCountInBaseAmount(bool flag)
{
    try {
        if (m_Menu)
            m_Menu->ChkUnChkTool(QStringLiteral("import_in_base_unit"), flag);
        // Stored after the tick, so a failing menu call leaves the flag unchanged.
        m_IsCountInBaseAmount = flag;
    } catch (const std::exception& e) {
        ui().MsgBox(QStringLiteral("Feil oppstod i funksjonen p_SetIsImportCountInBaseAmount: ") + host::describe(e),
                    MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
    }
}

void frmCount::p_CheckCountedBefore(int row, QString& count)
{
    // The same position on another line of the sheet is merged once the
    // count is stored (p_MergeSamePosition).
    if (row == 0)
        return;
    p_CheckDoubleCount(row, count);
}

void frmCount::p_CheckDoubleCount(int row, QString& count)
{
    // A non-zero stock id searches by that stock entry; zero searches every stock entry at the
    // line's location.
    const qint32 stockId = m_Lines.id(row, SheetLines::StockIdColumn);
    const QString locationId = cell(row, m_Lines.col().location_id);
    const QString item = cell(row, m_Lines.col().ident);
    const QString storage = cell(row, m_Lines.col().storage);
    const QString location = cell(row, m_Lines.col().location);

    const host::Amount days = warningDays();
    // A warning period of zero or less turns the check off.
    if (days <= host::Amount())
        return;
    // Without an item and a location there is no position counted before.
    if (item.trimmed().isEmpty() || locationId.trimmed().isEmpty())
        return;

    // Today's window runs to the end of the day, whatever time the moment carries.
    const QString windowEnd = p_IsHistoricCount() ? m_CountMoment
                                                  : m_CountMoment.trimmed().section(QLatin1Char(' '), 0, 0) + EndOfDay;
    // The window runs from the count moment less the warning days to windowEnd, with text and
    // numbers passed through quoteText and numberLiteral.
    const QString window = QStringLiteral(" and (transdato between cast(") + quoteText(m_CountMoment)
        + QStringLiteral(" as datetime) - ") + numberLiteral(days) + QStringLiteral(" and cast(") + quoteText(windowEnd)
        + QStringLiteral(" as datetime)) and pickid in ") + host::stock::countPickIds();
    const QString sql = stockId != 0
        ? QStringLiteral("select max(id) as it from c..leveringslinje where varenr = ") + quoteText(item)
            + QStringLiteral(" and varelagerid = ") + numberLiteral(qint64(stockId)) + window
        : QStringLiteral("select max(l.id) as it from c..leveringslinje l inner join c..varelager i on l.varelagerid = i.id"
                         " where varenr = ")
            + quoteText(item) + QStringLiteral(" and i.lokasjonid = ") + numberLiteral(qint64(ToLong(locationId)))
            + window;

    // The default of -1 when no value comes back, like any non-positive id, means nothing was
    // counted in the window.
    const qint32 earlier = ToLong(m_us->db().getsql(sql, QStringLiteral("it"), -1));
    if (earlier <= 0)
        return;

    // The dialog shows the counts in the unit the line is counted in.
    const CountUnit unit = chkShowBaseAmount.Value()
        ? CountUnit{cell(row, m_Lines.col().baseUnit), host::Amount::fromUnits(1)}
        : CountUnit{cell(row, m_Lines.col().unit), p_GetConversionFactor(row)};
    const QVariant handled =
        m_DoubleCount->Activate(earlier, item, count, QString(), storage, location, locationId, QString(), nullptr, unit);
    // Any answer but true from the dialog is thrown as an error carrying the dialog's own message.
    if (handled != QVariant(true))
        throw host::Error(800, QStringLiteral("Feil under aktivering av dialog for dobbeltelling. ")
                                   + m_DoubleCount->m_error);
    // The menu follows whatever handling was chosen in the dialog.
    p_SetDoubleCountHandling(m_DoubleCount->SelectedOption());

    // The caller's count is replaced through the reference by the dialog's figure.
    count = m_DoubleCount->RAntall();
    const QString storageId = m_DoubleCount->RLagerID();
    // An empty storage id from the dialog leaves the line's place as it was.
    if (storageId.isEmpty())
        return;
    // Storage and location ids before the dialog, joined as "storage/location", so a move can be
    // seen afterwards.
    const QString before = cell(row, m_Lines.col().storage_id) + QLatin1Char('/') + locationId;
    // A storage id of "0" keeps the line's current storage.
    if (storageId != QLatin1String("0")) {
        setCell(row, m_Lines.col().storage_id, storageId);
        setCell(row, m_Lines.col().storage, m_DoubleCount->RLager());
    }
    const QString newLocationId = m_DoubleCount->RLokasjonID();
    if (!newLocationId.isEmpty() && newLocationId != QLatin1String("0")) {
        setCell(row, m_Lines.col().location_id, newLocationId);
        setCell(row, m_Lines.col().location, m_DoubleCount->RLokasjon());
    }
    // Counted at another place: the line is that position's, with its figures
    // (a position still to be made is -1), not the one it was typed on.
    if (cell(row, m_Lines.col().storage_id) + QLatin1Char('/') + cell(row, m_Lines.col().location_id) != before)
        p_FillStockFigures(row, true);
}

} // namespace component
