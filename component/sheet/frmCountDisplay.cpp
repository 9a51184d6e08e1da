/*
 * Supplies the text and look of each grid cell of the count sheet. lcReg_Fetch maps the grid
 * column to a data column and blanks columns hidden in blind mode. It formats count, difference,
 * book amount and unit through the p_Shown helpers, which convert by the line's unit factor unless
 * base amounts are shown. lcReg_FetchLayout sets the column style, red text for negative figures,
 * a recount background and a highlight for the current row. Both log failures and fall back
 * instead of throwing.
 */
#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/output/BlindCount.h"
#include "component/save/HoldOverSave.h"
#include "host/stock/storageC.h"

namespace component {

namespace {
constexpr int Red = rgb(255, 0, 0);
constexpr int LightGrey = 14540253;
constexpr int Recount = rgb(255, 242, 204);

const host::Amount Zero;
} // namespace

host::Amount frmCount::p_ShownAmount(int row, host::Amount value) const
{
    // With base amounts shown a default Amount is passed as factor, else the line's
    // UnitConversionFactor; SheetLines::inUnit does the conversion.
    const host::Amount factor = chkShowBaseAmount.Value() ? host::Amount()
                                                          : m_Lines.amount(row, m_Lines.col().UnitConversionFactor);
    return SheetLines::inUnit(value, factor);
}

QString frmCount::p_ShownQuantity(int row, host::Amount value) const { return p_ShownAmount(row, value).toString(); }

QString frmCount::p_ShownCount(int row, int dataCol) const
{
    // Not counted reads as nothing: a 0 there would read as counted.
    const QString stored = cell(row, dataCol);
    return stored.trimmed().isEmpty() ? QString() : p_ShownQuantity(row, ToAmount(stored));
}

QString frmCount::p_ShownBook(int row, host::Amount book) const
{
    QString shown = p_ShownQuantity(row, book);
    // With reserved shown, the text reads like "10 / (2)", both figures converted the same way.
    if (chkShowReserved.Value())
        shown += QStringLiteral(" / (") + p_ShownQuantity(row, m_Lines.amount(row, m_Lines.col().reserved))
            + QLatin1Char(')');
    return shown;
}

QString frmCount::p_ShownUnit(int row) const
{
    if (chkShowBaseAmount.Value()) {
        const host::Amount factor = m_Lines.amount(row, m_Lines.col().UnitConversionFactor);
        // The base unit is named only when the factor is neither zero nor one; e.g. a factor of 1
        // keeps the line's own unit.
        if (factor != Zero && factor != host::Amount::fromUnits(1))
            return cell(row, m_Lines.col().baseUnit);
    }
    return cell(row, m_Lines.col().unit);
}

QString frmCount::lcReg_Fetch(int col, int row)
{
    const int c = lcReg().ColData(col);
    if (m_Blind && BlindHides(m_Lines, c))
        return QString();
    try {
        // Lines without an item ident show their raw cell text with no conversion.
        if (cell(row, m_Lines.col().ident).trimmed().isEmpty())
            return cell(row, c);
        if (c == m_Lines.col().count || c == m_Lines.col().differ)
            return p_ShownCount(row, c);
        if (c == m_Lines.col().amount) {
            host::Amount book;
            if (!p_IsHistoricCount()) {
                // For a current count the book figure is inn minus out; e.g. 12 in and 5 out shows
                // 7.
                book = m_Lines.amount(row, m_Lines.col().inn) - m_Lines.amount(row, m_Lines.col().out);
            } else if (cell(row, m_Lines.col().amount).trimmed().isEmpty()) {
                // For a historic count a blank amount is computed from storage at the count moment
                // and written back, so later fetches read the stored value.
                book = m_Storage->GetCalculatedStorage(m_Lines.amount(row, SheetLines::StockIdColumn), m_CountMoment);
                setCell(row, m_Lines.col().amount, book.toString());
            } else {
                book = m_Lines.amount(row, m_Lines.col().amount);
            }
            return p_ShownBook(row, book);
        }
        if (c == m_Lines.col().unit)
            return p_ShownUnit(row);
        return cell(row, c);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_Fetch"), e);
        // On failure the raw cell text is shown instead.
        return cell(row, c);
    }
}

void frmCount::lcReg_FetchLayout(int col, int row, CellLook& look)
{
    try {
        const int c = lcReg().ColData(col);
        const int styleCol = m_ListLayout.FindColumn(QStringLiteral("style"), 1, 1);
        const QString style = styleCol > 0 ? m_ListLayout.TextArray(styleCol, c).trimmed() : QString();
        if (style == QLatin1String("1") || style == QLatin1String("3"))
            look.style = style.toInt();

        bool negative = false;
        if (c == m_Lines.col().count || c == m_Lines.col().differ) {
            negative = m_Lines.amount(row, c) < Zero;
        } else if (c == m_Lines.col().amount) {
            const host::Amount out = m_Lines.amount(row, m_Lines.col().out);
            // Historic books turn red on a negative out alone; current ones when inn - (out +
            // reserved) is below zero, e.g. 10 - (6 + 5) = -1.
            negative = p_IsHistoricCount()
                ? out < Zero
                : m_Lines.amount(row, m_Lines.col().inn) - (out + m_Lines.amount(row, m_Lines.col().reserved)) < Zero;
        }
        if (negative)
            look.foreColor = Red;
        if (HoldOverSave::IsMarkedForRecount(m_Lines, row))
            look.backColor = Recount;
        // Set after the recount colour, so the current row's highlight wins over it.
        if (row == lcReg().Row())
            look.backColor = LightGrey;
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_FetchLayout"), e);
    }
}

} // namespace component
