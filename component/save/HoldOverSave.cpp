#include "component/save/HoldOverSave.h"

#include "component/save/PostingMarks.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"

#include <algorithm>

namespace component {

HoldOverSave::HoldOverSave(frmCount& sheet, const SaveReview& review, SaveRun save)
    : m_sheet(sheet), m_save(std::move(save))
{
    const SheetLines& lines = sheet.lines();
    const PostingMarks marks(sheet.lines(), sheet.p_SaveMarkColumn());
    for (const ReviewLine& line : review.overTolerance)
        // A record a cut-off save already posted is in the books: nothing to hold back.
        if (!marks.IsPosted(line.row, lines.cell(line.row, SheetLines::StockIdColumn),
                            lines.cell(line.row, lines.col().count)))
            m_rows.push_back(line.row);
    std::sort(m_rows.begin(), m_rows.end());
}

int HoldOverSave::RecountColumn(const SheetLines& lines) { return lines.filledOutColumn() + 1; }

bool HoldOverSave::IsMarkedForRecount(const SheetLines& lines, int row)
{
    return lines.cell(row, RecountColumn(lines)) == QLatin1String("1");
}

int HoldOverSave::Run()
{
    if (m_rows.empty()) {
        m_save(m_sheet);
        return 0;
    }
    p_TakeOut();
    m_save(m_sheet);
    p_PutBack();
    return int(m_held.size());
}

void HoldOverSave::p_TakeOut()
{
    SheetLines& lines = m_sheet.lines();
    const int columns = RecountColumn(lines);
    for (const int row : m_rows) {
        QStringList cells;
        for (int col = 1; col <= columns; ++col)
            cells << lines.cell(row, col);
        m_held.push_back(cells);
    }
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        lines.deleteRow(*row);
}

void HoldOverSave::p_PutBack()
{
    SheetLines& lines = m_sheet.lines();
    const SheetLines::Columns& c = lines.col();
    for (const QStringList& cells : m_held) {
        const int row = lines.append();
        for (int col = 1; col <= cells.size(); ++col)
            lines.setCell(row, col, cells.at(col - 1));
        // Counted again from nothing: no count, no posting or zero-count mark.
        lines.setCountAndDiffer(row, QString(), host::Amount());
        lines.setCell(row, m_sheet.p_SaveMarkColumn(), QString());
        lines.setCell(row, m_sheet.p_ZeroCountMarkColumn(), QString());
        lines.setCell(row, RecountColumn(lines), QStringLiteral("1"));
    }
    m_sheet.setDirty(true);
    m_sheet.lcReg().setRows(lines.RowCount() + 1);
    try {
        m_sheet.p_StoreSheet();
    } catch (const std::exception& e) {
        m_sheet.p_ShowError(QStringLiteral("Save"), host::describe(e), false);
    }
    m_sheet.p_RefreshSheet();
}

} // namespace component
