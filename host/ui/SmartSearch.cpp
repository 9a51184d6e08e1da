/*
 * Fills a type-ahead list with rows from the company database, chosen by the tag set after
 * Activate. Setup stores the session, the owner window and the pick callback. Activate clears the
 * tag and the filter and shows the list. setTag splits the definition and redraws an open list.
 * rows sends the typed text to the item query or the unit query according to the tag. pick closes
 * the list before it calls back.
 */
#include "host/ui/SmartSearch.h"

#include "host/core/Amount.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

#include <algorithm>

namespace host::ui {

namespace {



// A value that is not an amount reads as the text of a default Amount, never as an empty text.
QString amountText(const QVariant& value)
{
    return Amount::fromVariant(value).value_or(Amount()).toString();
}

} // namespace

void qTemplate::Setup(Session* us, int ownerHwnd, ItemSelected itemSelected)
{
    setUs(us);
    m_ownerHwnd = ownerHwnd;
    m_itemSelected = std::move(itemSelected);
}

void qTemplate::Activate()
{
    // A new list: what it lists comes with the tag set next.
    m_tag.clear();
    // The filter is cleared along with the tag, so a unit list never reuses the item of the
    // previous definition.
    m_filter.clear();
    m_active = true;
    showList();
}

void qTemplate::Deactivate()
{
    // Closing twice calls hideList only once.
    if (!m_active)
        return;
    m_active = false;
    hideList();
}

void qTemplate::setTag(const QString& definition)
{
    // "vareenhet | 1002" gives the tag "vareenhet" and the filter "1002". Without a bar the whole
    // trimmed text is the tag and the filter is empty.
    const qsizetype bar = definition.indexOf(QLatin1Char('|'));
    m_tag = (bar < 0 ? definition : definition.left(bar)).trimmed();
    m_filter = bar < 0 ? QString() : definition.mid(bar + 1).trimmed();
    // Only an open list is redrawn. Activate wipes a definition set before it, so setTag must come
    // after Activate.
    if (m_active)
        showList();
}

std::vector<qTemplate::Row> qTemplate::rows(const QString& typed) const
{
    if (!m_us)
        return {};
    // The tag matches in any case, and the typed text is trimmed before it reaches a query.
    const QString name = m_tag.toLower();
    if (name == QLatin1String("varenr"))
        return p_Items(typed.trimmed());
    if (name == QLatin1String("vareenhet"))
        return p_Units(typed.trimmed());
    return {};
}

std::vector<qTemplate::Row> qTemplate::p_Items(const QString& typed) const
{
    // With nothing typed, the first MaxRows items by number are listed. Otherwise the pattern made
    // from the typed text must match either the number or the name.
    QString sql = QStringLiteral("select top %1 v.varenr as varenr, v.varenavn1 as varenavn1 from c..varer v").arg(MaxRows);
    if (!typed.isEmpty()) {
        const QString pattern = db::containsPattern(typed);
        sql += QStringLiteral(" where (v.varenr like %1 or v.varenavn1 like %1)").arg(pattern);
    }
    sql += QStringLiteral(" order by v.varenr");
    std::vector<Row> found;
    for (const QVariantList& r : m_us->db().select(sql).rows)
        found.push_back(Row{r.at(0).toString(), r.at(1).toString()});
    return found;
}

std::vector<qTemplate::Row> qTemplate::p_Units(const QString& typed) const
{
    // The filter is the item number, quoted once and used in both queries. An item the table lacks
    // gives no rows.
    const QString item = db::quoteText(m_filter);
    const db::Rows items = m_us->db().select(
        QStringLiteral("select enhet, basisenhet, omregningsfaktor from c..varer where varenr = %1").arg(item));
    if (items.rows.empty())
        return {};
    const QVariantList& v = items.rows.front();
    const QString own = v.at(0).toString().trimmed();
    // An empty base unit means the item's own unit is the base.
    const QString base = v.at(1).toString().trimmed().isEmpty() ? own : v.at(1).toString().trimmed();
    const Amount factor = Amount::fromVariant(v.at(2)).value_or(Amount());

    // The base unit, the item's own unit, then its further units by size.
    std::vector<std::pair<QString, QString>> units{{base, QStringLiteral("1")}};
    // A factor equal to the default Amount counts as one, so the own unit then reads as one base
    // unit.
    units.emplace_back(own, (factor == Amount() ? Amount::fromUnits(1) : factor).toString());
    for (const QVariantList& r : m_us->db()
                                     .select(QStringLiteral("select enhet, antall_basis from c..vareenhet where varenr = %1"
                                                            " order by antall_basis, enhet")
                                                 .arg(item))
                                     .rows)
        units.emplace_back(r.at(0).toString().trimmed(), amountText(r.at(1)));

    std::vector<Row> found;
    for (const auto& entry : units) {
        // Named, not a structured binding: clang 14 (the fuzz build) cannot capture one.
        const QString& unit = entry.first;
        const QString& size = entry.second;
        // Matching is on the unit name alone and ignores case. An empty typed text matches every
        // non-empty unit.
        if (unit.isEmpty() || !unit.contains(typed, Qt::CaseInsensitive))
            continue;
        // One name can come from the base unit, the own unit and the further units. Only its first
        // occurrence, in the order built above, is kept. With base and own both "STK", one row "1
        // STK" results.
        const bool known = std::any_of(found.begin(), found.end(), [&unit](const Row& row) {
            return row.value.compare(unit, Qt::CaseInsensitive) == 0;
        });
        if (!known && int(found.size()) < MaxRows)
            found.push_back(Row{unit, size + QLatin1Char(' ') + base});
    }
    return found;
}

void qTemplate::pick(const QString& value, int rowIndex)
{
    // The list is hidden before the window reacts. An already closed list is not hidden a second
    // time.
    Deactivate();
    if (m_itemSelected)
        m_itemSelected(value, rowIndex);
}

} // namespace host::ui
