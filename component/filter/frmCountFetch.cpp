#include "component/sheet/frmCount.h"

#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/BookStocks.h"
#include "host/stock/storageC.h"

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

// Clears the bulk-loading state however the command ends, so that a failed
// fetch does not leave the sheet refusing every edit but the count.
class BulkLoadingEnd {
public:
    explicit BulkLoadingEnd(frmCount& sheet) : m_sheet(sheet) {}
    ~BulkLoadingEnd() { m_sheet.setBulkLoading(false); }
    BulkLoadingEnd(const BulkLoadingEnd&) = delete;
    BulkLoadingEnd& operator=(const BulkLoadingEnd&) = delete;

private:
    frmCount& m_sheet;
};

} // namespace

FilterOutcome frmCount::p_FilterCommand(const FilterDialog& askUser)
{
    if (m_IsDirty) {
        p_Clean();
        if (m_IsDirty)
            return FilterOutcome::Kept;
    }
    const std::optional<FilterChoice> choice = askUser(*this);
    if (!choice)
        return FilterOutcome::Cancelled;

    const BulkLoadingEnd bulkEnd(*this);
    m_FillInCount = choice->FyllutAntall;
    const bool fetched = p_FetchByFilter(choice->Storage, choice->FromLocationStr, choice->ToLocationStr, choice->Group,
                                         choice->ToShow, choice->Old_Articles);
    p_FillOutCounts();
    return fetched ? FilterOutcome::Fetched : FilterOutcome::Refused;
}

bool frmCount::p_FetchByFilter(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                               const QString& groupList, qint16 showOption, bool oldArticles)
{
    const BusyPointerScope busy(ui());
    // A range needs both of its ends; one end alone fetches the whole storage.
    const bool range = !fromLocation.isEmpty() && !toLocation.isEmpty();
    const QString from = range ? fromLocation : QString();
    const QString to = range ? toLocation : QString();

    // Counted first, so that an oversized selection is never transferred.
    const qint32 n = m_Storage->CountFilterListRowsEx(storageId, from, to, groupList, showOption, oldArticles);
    if (n > SheetLines::MaxLines) {
        ui().MsgBox(GetMessage(QStringLiteral("overflow"), m_Messages), MsgButtons::OK, MsgIcon::Information,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return false;
    }

    m_IsBulkLoading = true;
    TextTable fetched;
    fetched.SetContents(
        m_Storage->GetCountFilterListEx(storageId, from, to, FetchColumns, groupList, showOption, oldArticles));
    fetched.DeleteRow(1);
    m_Lines.replaceFrom(fetched, FetchKeys);
    lcReg().setRows(std::max(1, m_Lines.RowCount()));
    p_CompleteUndefinedNames();
    p_RefreshSheet();
    return true;
}

void frmCount::p_CompleteUndefinedNames()
{
    if (m_Lines.isEmpty() || !m_IsBulkLoading)
        return;
    m_Lines.completeUndefinedNames(GetMessage(QStringLiteral("undefined"), m_Messages));
}

void frmCount::p_FillOutCounts()
{
    // Only uncounted lines change, and only when filling out was asked for:
    // the book stock of any other line is not needed.
    if (!m_FillInCount || m_Lines.isEmpty())
        return;
    const BusyPointerScope busy(ui());
    const bool historic = p_IsHistoricCount();
    const SheetLines::Columns& c = m_Lines.col();
    const auto uncounted = [this, &c](int row) { return m_Lines.cell(row, c.count).isEmpty(); };
    BookStocks books(m_Lines, *m_Storage, historic, m_CountMoment, uncounted);
    for (int row = 1; row <= m_Lines.RowCount(); ++row) {
        if (!uncounted(row))
            continue;
        m_Lines.fillOut(row, books.at(row));
    }
}

} // namespace component
