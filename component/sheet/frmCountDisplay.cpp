#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "host/stock/storageC.h"

namespace component {

namespace {
constexpr int Red = rgb(255, 0, 0);
constexpr int LightGrey = 14540253;

// A quantity as the grid shows it: divided by the unit's size, two decimals.
QString shownQuantity(host::Amount value, host::Amount divisor)
{
    const qint64 raw = (value / divisor).raw();
    constexpr qint64 Step = host::Amount::Scale / 100;
    const qint64 rounded = (raw >= 0 ? raw + Step / 2 : raw - Step / 2) / Step * Step;
    return host::Amount::fromRaw(rounded).toString();
}

const host::Amount Zero;
} // namespace

QString frmCount::lcReg_Fetch(int col, int row)
{
    const int c = lcReg().ColData(col);
    try {
        if (cell(row, m_Lines.col().ident).trimmed().isEmpty())
            return cell(row, c);

        if (c == m_Lines.col().count || c == m_Lines.col().differ || c == m_Lines.col().amount) {
            host::Amount divisor = ToAmount(cell(row, m_Lines.col().UnitConversionFactor));
            if (divisor == Zero || chkShowBaseAmount.Value())
                divisor = host::Amount::fromUnits(1);
            if (c != m_Lines.col().amount)
                return shownQuantity(ToAmount(cell(row, c)), divisor);

            host::Amount book;
            bool computed = true;
            if (p_IsHistoricCount()) {
                if (cell(row, m_Lines.col().amount).trimmed().isEmpty()) {
                    book = m_Storage->GetCalculatedStorage(ToAmount(cell(row, SheetLines::StockIdColumn)), m_CountMoment);
                    setCell(row, m_Lines.col().amount, book.toString());
                } else {
                    book = ToAmount(cell(row, m_Lines.col().amount));
                    computed = false;
                }
            } else {
                book = ToAmount(cell(row, m_Lines.col().inn)) - ToAmount(cell(row, m_Lines.col().out));
            }
            if (computed && m_FillInCount && cell(row, m_Lines.col().count).isEmpty()) {
                const host::Amount count = book < Zero ? Zero : book;
                setCell(row, m_Lines.col().count, count.toString());
                setCell(row, m_Lines.col().differ, (count - book).toString());
            }
            QString shown = shownQuantity(book, divisor);
            if (chkShowReserved.Value())
                shown += QStringLiteral(" / (") + shownQuantity(ToAmount(cell(row, m_Lines.col().reserved)), divisor)
                    + QLatin1Char(')');
            return shown;
        }

        if (c == m_Lines.col().unit && chkShowBaseAmount.Value()) {
            const host::Amount factor = ToAmount(cell(row, m_Lines.col().UnitConversionFactor));
            if (factor != Zero && factor != host::Amount::fromUnits(1))
                return cell(row, m_Lines.col().baseUnit);
        }
        return cell(row, c);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_Fetch"), e);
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
            negative = ToAmount(cell(row, c)) < Zero;
        } else if (c == m_Lines.col().amount) {
            const host::Amount out = ToAmount(cell(row, m_Lines.col().out));
            negative = p_IsHistoricCount()
                ? out < Zero
                : ToAmount(cell(row, m_Lines.col().inn)) - (out + ToAmount(cell(row, m_Lines.col().reserved))) < Zero;
        }
        if (negative)
            look.foreColor = Red;
        if (row == lcReg().Row())
            look.backColor = LightGrey;
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("lcReg_FetchLayout"), e);
    }
}

} // namespace component
