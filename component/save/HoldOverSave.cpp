#include "component/save/HoldOverSave.h"

#include "component/common/Grid.h"
#include "component/save/PostingMarks.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"

#include <set>

namespace component {

HoldOverSave::HoldOverSave(SheetContext& sheet, const std::vector<ReviewLine>& overTolerance, SaveRun save)
    : m_sheet(sheet), m_save(std::move(save))
{
    const SheetLines& lines = sheet.lines();
    const PostingMarks marks(sheet.lines(), sheet.lines().saveMarkColumn());
    std::set<int> rows;
    for (const ReviewLine& line : overTolerance)
        // A record a cut-off save already posted is in the books: nothing to hold back.
        if (!marks.IsPosted(line.row, lines.cell(line.row, SheetLines::StockIdColumn),
                            lines.cell(line.row, lines.col().count)))
            rows.insert(line.row);
    // A line still waiting for its recount is never dropped by a save.
    for (int row = 1; row <= lines.RowCount(); ++row)
        if (IsMarkedForRecount(lines, row) && !lines.isCounted(row))
            rows.insert(row);
    m_rows.assign(rows.begin(), rows.end());
}

int HoldOverSave::RecountColumn(const SheetLines& lines) { return lines.filledOutColumn() + 1; }

bool HoldOverSave::IsMarkedForRecount(const SheetLines& lines, int row)
{
    return lines.cell(row, RecountColumn(lines)) == QLatin1String("1");
}

bool HoldOverSave::HoldsOnlyRecounts(const SheetLines& lines)
{
    for (int row = 1; row <= lines.RowCount(); ++row)
        if (!IsMarkedForRecount(lines, row) || lines.isCounted(row))
            return false;
    return !lines.isEmpty();
}

int HoldOverSave::Run()
{
    if (m_rows.empty()) {
        m_save(m_sheet);
        return 0;
    }
    p_MarkForRecount();
    m_save(m_sheet);
    p_PutBack();
    return int(m_held.size());
}

void HoldOverSave::p_MarkForRecount()
{
    // Marked in place, before the save stores the sheet: a save that is cut
    // off leaves them in the stored copy, not counted, so nothing of them
    // is posted and none is lost.
    SheetLines& lines = m_sheet.lines();
    const int columns = RecountColumn(lines);
    for (const int row : m_rows) {
        lines.setCountAndDiffer(row, QString(), host::Amount());
        lines.setCell(row, m_sheet.lines().saveMarkColumn(), QString());
        lines.setCell(row, m_sheet.lines().zeroCountMarkColumn(), QString());
        lines.setCell(row, columns, QStringLiteral("1"));
        QStringList cells;
        for (int col = 1; col <= columns; ++col)
            cells << lines.cell(row, col);
        m_held.push_back(cells);
    }
}

void HoldOverSave::p_PutBack()
{
    // A save that posted empties the sheet; one that failed or found nothing
    // to post keeps every line, the held ones with it.
    SheetLines& lines = m_sheet.lines();
    if (lines.isEmpty()) {
        for (const QStringList& cells : m_held) {
            const int row = lines.append();
            for (int col = 1; col <= cells.size(); ++col)
                lines.setCell(row, col, cells.at(col - 1));
        }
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
