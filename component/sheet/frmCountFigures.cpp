#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "host/stock/storageC.h"

namespace component {

host::Amount frmCount::p_GetConversionFactor(int row) const
{
    const host::Amount factor = ToAmount(cell(row, m_Col.UnitConversionFactor));
    return factor == host::Amount() ? host::Amount::fromUnits(1) : factor;
}

host::Amount frmCount::p_BookStock(int row)
{
    if (p_IsHistoricCount())
        return m_Storage->GetCalculatedStorage(ToAmount(cell(row, StockIdColumn)), m_CountMoment);
    return ToAmount(cell(row, m_Col.inn)) - ToAmount(cell(row, m_Col.out));
}

void frmCount::p_FillStockFigures(int row, bool noRedraw)
{
    const QString item = cell(row, m_Col.ident);
    const host::Amount storageId = ToAmount(cell(row, m_Col.storage_id));
    const host::Amount locationId = ToAmount(cell(row, m_Col.location_id));
    host::Amount in, out, reserved;
    m_Storage->GetItemCount(item, storageId, locationId, in, out, reserved);
    setCell(row, m_Col.inn, in.toString());
    setCell(row, m_Col.out, out.toString());
    setCell(row, m_Col.reserved, reserved.toString());
    // A position the item does not have yet is created by the save, which
    // knows such lines by the id -1.
    const qint32 positionId = m_Storage->GetHighestStorageID(storageId, locationId, item);
    setCell(row, StockIdColumn, QString::number(positionId > 0 ? positionId : -1));

    if (!cell(row, m_Col.count).isEmpty())
        setCell(row, m_Col.differ, (ToAmount(cell(row, m_Col.count)) - p_BookStock(row)).toString());
    else
        setCell(row, m_Col.differ, QString());
    if (!noRedraw)
        lcReg().RedrawRow(row);
}

} // namespace component
