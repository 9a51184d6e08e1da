#include "component/filter/FetchByFilter.h"

#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/Grid.h"
#include "component/sheet/BookStocks.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/stock/storageC.h"

#include <QScopeGuard>
#include <QStringList>

namespace component {

namespace {

// The fields the stock library lists per position, and the sheet key each
// one goes under: the host's count layout and the built-in one order their
// columns differently, so the rows are placed by key, never by position.
// The unit comes with its size and base unit: the line's quantities are
// shown and typed in that unit.
const QString FetchColumns = QStringLiteral("vl.id, vl.vareident, v.varenavn1, vl.lager, c..lager.navn, vl.lokasjonid,"
                                            " c..varelokasjon.navn,v.enhet, vl.inn, vl.ut, vl.reservert,"
                                            " v.omregningsfaktor, v.basisenhet");
const QStringList FetchKeys = {
    QStringLiteral("id"),          QStringLiteral("ident"),    QStringLiteral("itemname"), QStringLiteral("storage_id"),
    QStringLiteral("storage"),     QStringLiteral("location_id"), QStringLiteral("location"), QStringLiteral("unit"),
    QStringLiteral("inn"),         QStringLiteral("out"),      QStringLiteral("reserved"),
    QStringLiteral("UnitConversionFactor"), QStringLiteral("baseUnit"),
};

} // namespace

FilterOutcome FetchByFilter::command(const FilterDialog& askUser)
{
    if (m_sheet.isDirty()) {
        m_sheet.p_Clean();
        if (m_sheet.isDirty())
            return FilterOutcome::Kept;
    }
    const std::optional<FilterChoice> choice = askUser(m_sheet);
    if (!choice)
        return FilterOutcome::Cancelled;

    // A failed fetch must not leave the sheet refusing every edit but the count.
    const auto bulkEnd = qScopeGuard([this] { m_sheet.setBulkLoading(false); });
    m_sheet.setFillInCount(choice->FyllutAntall);
    const bool fetched = fetch(choice->Storage, choice->FromLocationStr, choice->ToLocationStr, choice->Group,
                               choice->ToShow, choice->Old_Articles);
    fillOutCounts();
    return fetched ? FilterOutcome::Fetched : FilterOutcome::Refused;
}

bool FetchByFilter::fetch(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                          const QString& groupList, qint16 showOption, bool oldArticles)
{
    const BusyPointerScope busy(m_sheet.ui());
    // A range needs both of its ends; one end alone fetches the whole storage.
    const bool range = !fromLocation.isEmpty() && !toLocation.isEmpty();
    const QString from = range ? fromLocation : QString();
    const QString to = range ? toLocation : QString();

    // Counted first, so that an oversized selection is never transferred.
    const qint32 n =
        m_sheet.stockLibrary().CountFilterListRowsEx(storageId, from, to, groupList, showOption, oldArticles);
    if (n > SheetLines::MaxLines) {
        m_sheet.ui().MsgBox(GetMessage(QStringLiteral("overflow"), m_sheet.messages()), MsgButtons::OK,
                            MsgIcon::Information, GetMessage(QStringLiteral("form_caption"), m_sheet.messages()));
        return false;
    }

    m_sheet.setBulkLoading(true);
    TextTable fetched;
    fetched.SetContents(m_sheet.stockLibrary().GetCountFilterListEx(storageId, from, to, FetchColumns, groupList,
                                                                    showOption, oldArticles));
    fetched.DeleteRow(1);
    m_sheet.lines().replaceFrom(fetched, FetchKeys);
    m_sheet.lcReg().setRows(std::max(1, m_sheet.lines().RowCount()));
    m_sheet.p_CompleteUndefinedNames();
    m_sheet.p_RefreshSheet();
    return true;
}

void FetchByFilter::fillOutCounts()
{
    // Only uncounted lines change, and only when filling out was asked for:
    // the book stock of any other line is not needed.
    if (!m_sheet.fillInCount() || m_sheet.lines().isEmpty())
        return;
    const BusyPointerScope busy(m_sheet.ui());
    const bool historic = m_sheet.p_IsHistoricCount();
    SheetLines& lines = m_sheet.lines();
    const SheetLines::Columns& c = lines.col();
    const auto uncounted = [&lines, &c](int row) { return lines.cell(row, c.count).isEmpty(); };
    BookStocks books(lines, m_sheet.stockLibrary(), historic, m_sheet.countMoment(), uncounted);
    for (int row = 1; row <= lines.RowCount(); ++row) {
        if (!uncounted(row))
            continue;
        lines.fillOut(row, books.at(row));
    }
}

} // namespace component
