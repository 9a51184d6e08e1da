#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "host/stock/storageC.h"

namespace component {

host::Amount frmCount::p_GetConversionFactor(int row) const
{
    const host::Amount factor = m_Lines.amount(row, m_Lines.col().UnitConversionFactor);
    return factor == host::Amount() ? host::Amount::fromUnits(1) : factor;
}

host::Amount frmCount::p_BookStock(int row)
{
    if (p_IsHistoricCount())
        return m_Storage->GetCalculatedStorage(m_Lines.amount(row, SheetLines::StockIdColumn), m_CountMoment);
    return m_Lines.amount(row, m_Lines.col().inn) - m_Lines.amount(row, m_Lines.col().out);
}

void frmCount::p_FillStockFigures(int row, bool noRedraw)
{
    const QString item = cell(row, m_Lines.col().ident);
    const host::Amount storageId = m_Lines.amount(row, m_Lines.col().storage_id);
    const host::Amount locationId = m_Lines.amount(row, m_Lines.col().location_id);
    host::Amount in, out, reserved;
    m_Storage->GetItemCount(item, storageId, locationId, in, out, reserved);
    setCell(row, m_Lines.col().inn, in.toString());
    setCell(row, m_Lines.col().out, out.toString());
    setCell(row, m_Lines.col().reserved, reserved.toString());
    // A position the item does not have yet is created by the save, which
    // knows such lines by the id -1.
    const qint32 positionId = m_Storage->GetHighestStorageID(storageId, locationId, item);
    setCell(row, SheetLines::StockIdColumn, QString::number(positionId > 0 ? positionId : -1));

    p_SettleCountOfPosition(row);
    if (!noRedraw)
        lcReg().RedrawRow(row);
}

void frmCount::p_SettleCountOfPosition(int row)
{
    // While filling out, a line that comes to its position uncounted is
    // filled with that position's stock, and a filled-out line follows the
    // stock of the position it moved to; a position on another line of
    // the sheet already has its count there.
    const bool fill = m_Lines.isFilledOut(row) || (m_FillInCount && cell(row, m_Lines.col().count).isEmpty());
    if (fill && m_Lines.findPosition(row) == 0)
        m_Lines.fillOut(row, p_BookStock(row));
    else if (m_Lines.isFilledOut(row) || cell(row, m_Lines.col().count).isEmpty())
        m_Lines.setCountAndDiffer(row, QString(), host::Amount());
    else
        setCell(row, m_Lines.col().differ, (m_Lines.amount(row, m_Lines.col().count) - p_BookStock(row)).toString());
}

} // namespace component
