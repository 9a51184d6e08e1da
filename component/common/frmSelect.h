#pragma once
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "host/text/TextTable.h"

#include <memory>

namespace component {

// The pop-up list from which the user picks one entry of one or two blocks
// of rows (column 1 an id, column 2 a text), or, when allowed, types a new
// text in a first row "<new>". Created for one use: fill it, place it, show it
// modal, read the results.
class frmSelect : public Form, private GridEvents {
    Q_OBJECT
public:
    explicit frmSelect(Ui& ui);
    ~frmSelect() override;

    void setData(const host::text::TextTable& table);
    void setData2(const host::text::TextTable& table);
    // Data columns shown in list columns 1 and 2 (0: column 2 stays empty).
    void setDataCol(int col) { m_DataCol = col; }
    void setCol2(int col) { m_Col2 = col; }
    void AllowNew(bool allow);

    // The taken row's id; -1 until a row is taken, and for a typed text.
    int Result() const { return m_Result; }
    // The taken row's column 2, or the typed text.
    QString StringResult() const { return m_StringResult; }
    // The taken row's column 1 as text, or the typed text.
    QString szRet;

    // The list; callers may set its columns and widths.
    Grid& list() { return *m_list; }

private:
    QString Fetch(Grid& grid, int col, int row) override;
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override;
    void StartEdit(Grid& grid, int col, int row, bool& cancel) override;
    void CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel) override;
    void JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled) override;
    void DblClick(Grid& grid, int col, int row) override;

    void p_UpdateRows();
    bool p_IsNewRow(int row) const { return m_AllowNew && row == 1; }
    // The data row of a grid row (1 for the first row after "<new>").
    int p_DataRow(int row) const { return m_AllowNew ? row - 1 : row; }
    QString p_Cell(int col, int dataRow) const;
    void p_TakeRow(int row);
    void p_Done();

    std::unique_ptr<Grid> m_list;
    host::text::TextTable m_data;
    host::text::TextTable m_data2;
    int m_DataCol = 2;
    int m_Col2 = 0;
    bool m_AllowNew = false;
    bool m_done = false;
    int m_Result = -1;
    QString m_StringResult;
};

} // namespace component
