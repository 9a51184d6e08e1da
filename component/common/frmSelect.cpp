/*
 * A pick list over two tables shown one after the other, with an optional "<new>" row first. Grid
 * callbacks map grid rows to data rows through p_DataRow and p_Cell. Taking a row, typing a new
 * text or pressing Escape sets the results and closes the list through p_Done. m_done then blocks
 * later key and double-click events.
 */
#include "component/common/frmSelect.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"

namespace component {

namespace {
// The back colour of the "<new>" row; the first block uses FirstBlockColor.
const int NewRowColor = rgb(128, 128, 255);
const int FirstBlockColor = rgb(192, 255, 192);
} // namespace

frmSelect::frmSelect(Ui& ui) : Form(QStringLiteral("frmSelect"), ui), m_list(ui.createGrid(*this))
{
    resize(4935, 2475);
    setStartUpPosition(StartUp::Manual);
    // Rows are sized before any data, so the empty list shows one row.
    p_UpdateRows();
}

frmSelect::~frmSelect() = default;

void frmSelect::setData(const host::text::TextTable& table)
{
    m_data = table;
    p_UpdateRows();
}

void frmSelect::setData2(const host::text::TextTable& table)
{
    m_data2 = table;
    p_UpdateRows();
}

void frmSelect::AllowNew(bool allow)
{
    m_AllowNew = allow;
    p_UpdateRows();
    m_list->Refresh();
}

void frmSelect::p_UpdateRows()
{
    // With "<new>" and 3 + 2 data rows this gives 6; with no data it still gives one data row.
    m_list->setRows((m_AllowNew ? 1 : 0) + MaxOf(1, m_data.RowCount() + m_data2.RowCount()));
}

QString frmSelect::p_Cell(int col, int dataRow) const
{
    // Rows past the first table come from the second: with 3 rows in m_data, data row 5 is row 2
    // of m_data2.
    if (dataRow <= m_data.RowCount())
        return m_data.TextArray(col, dataRow);
    return m_data2.TextArray(col, dataRow - m_data.RowCount());
}

QString frmSelect::Fetch(Grid&, int col, int row)
{
    if (p_IsNewRow(row))
        return col == 1 ? QStringLiteral("<new>") : QString();
    if (col == 1)
        return p_Cell(m_DataCol, p_DataRow(row));
    if (col == 2 && m_Col2 > 0)
        return p_Cell(m_Col2, p_DataRow(row));
    return QString();
}

void frmSelect::FetchLayout(Grid&, int, int row, CellLook& look)
{
    if (p_IsNewRow(row))
        look.backColor = NewRowColor;
    else if (p_DataRow(row) <= m_data.RowCount())
        look.backColor = FirstBlockColor;
}

// Only the "<new>" row may be edited.
void frmSelect::StartEdit(Grid&, int, int row, bool& cancel) { cancel = !p_IsNewRow(row); }

void frmSelect::CheckEdit(Grid&, int, int row, QString& text, bool& cancel)
{
    if (!p_IsNewRow(row)) {
        cancel = true;
        return;
    }
    // A typed text fills both text results, and Result becomes -1.
    m_StringResult = text;
    szRet = text;
    m_Result = -1;
    p_Done();
}

void frmSelect::JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled)
{
    // The Enter that finished the "<new>" row arrives after the list closed.
    if (m_done)
        return;
    // Escape closes the list and leaves the results as they are.
    if (keyCode == KeyEscape) {
        handled = true;
        p_Done();
    } else if (keyCode == KeyEnter) {
        handled = true;
        if (p_IsNewRow(row))
            grid.EditCell(col, row);
        else
            p_TakeRow(row);
    }
}

void frmSelect::DblClick(Grid&, int, int row)
{
    if (!m_done && !p_IsNewRow(row))
        p_TakeRow(row);
}

void frmSelect::p_TakeRow(int row)
{
    const int dataRow = p_DataRow(row);
    // A non-numeric id in column 1 gives 0.
    m_Result = ToLong(p_Cell(1, dataRow));
    m_StringResult = p_Cell(2, dataRow);
    szRet = p_Cell(1, dataRow);
    p_Done();
}

void frmSelect::p_Done()
{
    m_done = true;
    Close();
}

} // namespace component
