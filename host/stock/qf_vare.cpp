/*
 * Looks items up by item number or EAN code and reads their properties as text. p_Load runs one
 * fixed select over the from/where tail it is given and maps the first row into an Item; p_Find
 * tries the item number, then the EAN table, and stores a hit in m_current, which
 * GetPropertyOnCurrent reads. Every property name goes through p_Property, so both property
 * methods accept the same names.
 */
#include "host/stock/qf_vare.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

namespace host::qf_varelib {

using db::quoteText;

namespace {
Session& session(Session* us)
{
    if (!us)
        throw Error(QStringLiteral("Varebiblioteket har ikke fått sesjonen"));
    return *us;
}
} // namespace

// The tail must supply the from clause with alias v; the fields are read by position 0 to 7, and
// only the first row is used.
std::optional<qf_vare::Item> qf_vare::p_Load(const QString& where)
{
    const db::Rows rows = session(m_us).db().select(
        QStringLiteral("select top 1 v.varenr, v.varenavn1, v.enhet, v.basisenhet, v.varegruppe, v.omregningsfaktor,"
                       " isnull(v.lagertype,0) as lagertype, isnull(v.utgaatt,0) as utgaatt")
        + where);
    if (rows.rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.rows.front();
    Item item;
    item.varenr = r.at(0).toString();
    item.varenavn1 = r.at(1).toString();
    item.enhet = r.at(2).toString();
    item.basisenhet = r.at(3).toString();
    item.varegruppe = r.at(4).toString();
    // An unreadable conversion factor becomes Amount().
    item.omregningsfaktor = Amount::fromVariant(r.at(5)).value_or(Amount());
    item.lagertype = r.at(6).toLongLong();
    // Any nonzero utgaatt counts as expired.
    item.utgaatt = r.at(7).toLongLong() != 0;
    return item;
}

std::optional<qf_vare::Item> qf_vare::p_Find(const QString& idOrCode, bool includeExpired, bool& foundByEan)
{
    // Reset first, so it is true only after an EAN hit.
    foundByEan = false;
    const QString text = idOrCode.trimmed();
    // Blank text, or text that db::quotesWhole rejects, gives no item without a query.
    if (text.isEmpty() || !db::quotesWhole(text))
        return std::nullopt;
    // Unless includeExpired, both the number lookup and the EAN lookup skip expired items.
    const QString active = includeExpired ? QString() : QStringLiteral(" and isnull(v.utgaatt,0) = 0");
    std::optional<Item> item = p_Load(QStringLiteral(" from c..varer as v where v.varenr = %1").arg(quoteText(text)) + active);
    if (!item) {
        // When several items share an EAN, the lowest item number is taken.
        item = p_Load(QStringLiteral(" from c..EAN_NR as e inner join c..varer as v on v.varenr = e.varenr where e.EAN = %1")
                          .arg(quoteText(text))
                      + active + QStringLiteral(" order by v.varenr"));
        foundByEan = item.has_value();
    }
    // A failed lookup leaves the previous current item in place.
    if (item)
        m_current = item;
    return item;
}

bool qf_vare::DoesArticleExistEx(const QString& idOrCode, bool includeExpired)
{
    bool foundByEan = false;
    return p_Find(idOrCode, includeExpired, foundByEan).has_value();
}

bool qf_vare::DoesArticleExistEx3(const QString& idOrCode, bool& foundByEan, bool includeExpired)
{
    return p_Find(idOrCode, includeExpired, foundByEan).has_value();
}

// The name is trimmed and compared without case, so " Varenr " works; base_unit falls back to
// enhet when basisenhet is blank, and utgaatt reads "-1" for true.
QString qf_vare::p_Property(const Item& item, const QString& name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("varenr"))
        return item.varenr;
    if (key == QLatin1String("varenavn1"))
        return item.varenavn1;
    if (key == QLatin1String("enhet"))
        return item.enhet;
    if (key == QLatin1String("base_unit"))
        return item.basisenhet.trimmed().isEmpty() ? item.enhet : item.basisenhet;
    if (key == QLatin1String("omregningsfaktor"))
        return item.omregningsfaktor.toString();
    if (key == QLatin1String("lagertype"))
        return QString::number(item.lagertype);
    if (key == QLatin1String("varegruppe"))
        return item.varegruppe;
    if (key == QLatin1String("utgaatt"))
        return item.utgaatt ? QStringLiteral("-1") : QStringLiteral("0");
    throw Error(QStringLiteral("Ukjent vareegenskap: %1").arg(name));
}

QString qf_vare::GetProperty(const QString& item, const QString& name)
{
    // Expired items are found here too, because this tail has no utgaatt filter.
    const std::optional<Item> found = p_Load(QStringLiteral(" from c..varer as v where v.varenr = %1").arg(quoteText(item.trimmed())));
    if (!found) {
        // An empty Item is used only to check the name.
        p_Property(Item(), name); // an unknown name is an error even for an unknown item
        return QString();
    }
    return p_Property(*found, name);
}

QString qf_vare::GetPropertyOnCurrent(const QString& name) const
{
    // With no current item, known names are read from an empty Item.
    return p_Property(m_current.value_or(Item()), name);
}

// The unit is looked for first among the item's alternative units, then as the base unit, then as
// the item's own unit; any other unit throws.
Amount qf_vare::GetBaseUnitAmount(const QString& unit, const QString& itemNumber)
{
    const std::optional<Item> item = p_Load(QStringLiteral(" from c..varer as v where v.varenr = %1").arg(quoteText(itemNumber.trimmed())));
    if (!item)
        throw Error(QStringLiteral("Varen %1 finnes ikke").arg(itemNumber));
    const db::Rows rows = session(m_us).db().select(
        QStringLiteral("select antall_basis from c..vareenhet where varenr = %1 and enhet = %2")
            .arg(quoteText(item->varenr), quoteText(unit.trimmed())));
    if (!rows.rows.empty()) {
        // A zero, negative or unreadable antall_basis falls through to the checks below.
        if (const std::optional<Amount> amount = Amount::fromVariant(rows.rows.front().at(0)); amount && *amount > Amount())
            return *amount;
    }
    const QString wanted = unit.trimmed();
    const QString base = item->basisenhet.trimmed().isEmpty() ? item->enhet : item->basisenhet;
    // Compared without case, e.g. "STK" against base "stk" gives 1.
    if (wanted.compare(base.trimmed(), Qt::CaseInsensitive) == 0)
        return Amount::fromUnits(1);
    if (wanted.compare(item->enhet.trimmed(), Qt::CaseInsensitive) == 0)
        return item->omregningsfaktor == Amount() ? Amount::fromUnits(1) : item->omregningsfaktor;
    throw Error(QStringLiteral("Enheten %1 finnes ikke for vare %2").arg(unit, itemNumber));
}

} // namespace host::qf_varelib
