#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"

namespace component {

int frmCount::p_MergeSamePosition(int row, bool tell)
{
    // A position has one count in a sheet: two lines of it would each be
    // set against the same book stock, and the save would post the last.
    if (!m_Lines.isCounted(row))
        return row;
    const int other = m_Lines.findPosition(row);
    return other == 0 ? row : p_MergeLines(row, other, tell);
}

int frmCount::p_MergeLines(int row, int other, bool tell)
{
    const int first = std::min(row, other);
    const int second = std::max(row, other);
    const SheetLines::Columns& c = m_Lines.col();
    host::Amount count = m_Lines.amount(row, c.count);
    if (m_Lines.isCounted(other))
        count = count + m_Lines.amount(other, c.count);
    // A sum past the range is refused before either line changes.
    const host::Amount differ = count - p_BookStock(first);
    setCell(first, c.count, count.toString());
    setCell(first, c.differ, differ.toString());
    m_Lines.forgetFilledOut(first);
    m_Lines.deleteRow(second);

    Grid& grid = lcReg();
    grid.setRows(m_Lines.RowCount() + 1);
    if (grid.Row() > grid.Rows())
        grid.setRow(grid.Rows());
    grid.Refresh();
    p_ShowLineCount();
    if (tell)
        ui().MsgBox(QStringLiteral("Varen på dette lageret og denne lokasjonen står allerede på linje %1 i bildet.\r\n")
                            .arg(first)
                        + p_MergedCountText(first),
                    MsgButtons::OK, MsgIcon::Information,
                    GetMessageOr(m_Messages, QStringLiteral("msbTelltFørTitle"), QStringLiteral("Telt før")));
    return first;
}

QString frmCount::p_MergedCountText(int row) const
{
    const QString unit = p_ShownUnit(row).trimmed();
    return QStringLiteral("Tellingene er lagt sammen på linje %1: %2.")
        .arg(QString::number(row), unit.isEmpty() ? p_ShownCount(row, m_Lines.col().count)
                                                  : p_ShownCount(row, m_Lines.col().count) + QLatin1Char(' ') + unit);
}

} // namespace component
