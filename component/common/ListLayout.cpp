/*
 * Turns a list layout table into grid columns. A first pass counts the visible entries (rows from
 * 2 on) and sizes the grid. A second pass appends each visible entry's label, width and alignment
 * to comma-ended texts and binds each display column to its layout row. Those texts reach the grid
 * only at the end, widths and alignments only when some were collected.
 */
#include "component/common/ListLayout.h"

#include "component/common/Grid.h"
#include "host/text/TextTable.h"

namespace component {

namespace {
// The leading decimal number of a cell; 0 for an empty or non-numeric one.
long leadingNumber(const QString& text)
{
    // An optional sign, then digits: " 12abc" reads "12" as 12, while "x" or a lone "-" leaves a
    // text that toLong reads as 0.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toLong();
}
} // namespace

void ApplyListLayout(Grid& grid, const host::text::TextTable& layout)
{
    const int visibleCol = layout.FindColumn(QStringLiteral("visible"), 1, 1);
    const int labelCol = layout.FindColumn(QStringLiteral("label"), 1, 1);
    const int widthCol = layout.FindColumn(QStringLiteral("cwidth"), 1, 1);
    const int styleCol = layout.FindColumn(QStringLiteral("style"), 1, 1);
    const int alignCol = layout.FindColumn(QStringLiteral("calign"), 1, 1);

    // Tag holds the style column's index as text, "0" when the layout has no such column.
    grid.setTag(QString::number(styleCol));

    // Without a "visible" column every entry shows; otherwise a cell such as "1" or "-1" shows it,
    // and "0", a blank or a word hides it.
    auto visible = [&](int row) { return visibleCol == 0 || leadingNumber(layout.TextArray(visibleCol, row)) != 0; };
    int count = 0;
    // Row 1 holds the column names, so entries start at row 2.
    for (int row = 2; row <= layout.RowCount(); ++row)
        count += visible(row) ? 1 : 0;
    // With no visible entry the grid keeps the column count it had.
    if (count > 0)
        grid.setCols(count);

    QString titles, widths, aligns;
    int col = 0;
    for (int row = 2; row <= layout.RowCount(); ++row) {
        if (!visible(row))
            continue;
        ++col;
        if (labelCol > 0)
            titles += layout.TextArray(labelCol, row) + QLatin1Char(',');
        if (widthCol > 0)
            widths += layout.TextArray(widthCol, row) + QLatin1Char(',');
        if (alignCol > 0)
            aligns += layout.TextArray(alignCol, row) + QLatin1Char(',');
        // col counts only shown entries: with rows 2 and 4 visible, display column 1 binds to row
        // 2 and column 2 to row 4.
        grid.setColData(col, row);
    }
    // Set even when empty; each part ends with a comma, e.g. "Id,Name,".
    grid.setTitle(titles);
    if (!widths.isEmpty())
        grid.setColWidths(widths);
    if (!aligns.isEmpty())
        grid.setColAligns(aligns);
}

} // namespace component
