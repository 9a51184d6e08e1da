/*
 * Looks up items, storages and locations for the devices and remembers what it found. Items are
 * kept by the trimmed code typed, storages by id, and locations by a key of storage and location.
 * An id not yet seen makes hasStorage or locationName fetch that list again before answering. Only
 * codes that name an item are kept, so an unknown code goes to the database again.
 */
#include "component/floor/FloorCatalog.h"

#include "component/common/SubMini.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/qf_vare.h"

namespace component::floor {

namespace {

using host::Amount;
using host::db::numberLiteral;
using host::db::quoteText;

// The storage goes in the high 32 bits; the cast keeps a negative location out of them. Storage 3
// with location 7 gives 3 · 2^32 + 7 = 12884901895.
qint64 placeKey(qint32 storage, qint32 location) { return (qint64(storage) << 32) | quint32(location); }

// Skips blank names and names already present, regardless of case, so the first unit added wins.
// An own "STK" at factor 1 keeps a later base "stk" out.
void addUnit(QList<FloorUnit>& units, const FloorUnit& unit)
{
    if (unit.name.trimmed().isEmpty())
        return;
    for (const FloorUnit& u : units)
        if (u.name.compare(unit.name, Qt::CaseInsensitive) == 0)
            return;
    units.append(unit);
}

} // namespace

const FloorUnit* FloorItem::unit(const QString& name) const
{
    // A blank unit name means the item's own unit.
    if (name.trimmed().isEmpty())
        return &own;
    for (const FloorUnit& u : units)
        if (u.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

FloorCatalog::FloorCatalog(host::Session& us)
    : m_us(us), m_items(us.create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare")))
{
}

FloorCatalog::~FloorCatalog() = default;

std::optional<FloorItem> FloorCatalog::item(const QString& code)
{
    const QString typed = code.trimmed();
    if (const auto known = m_found.constFind(typed); known != m_found.constEnd())
        return *known;
    bool byEan = false;
    // Only a code the quoting keeps whole can name an item.
    if (typed.isEmpty() || !host::db::quotesWhole(typed) || !m_items->DoesArticleExistEx3(typed, byEan, true))
        return std::nullopt;
    FloorItem item;
    item.number = m_items->GetPropertyOnCurrent(QStringLiteral("varenr"));
    item.name = m_items->GetPropertyOnCurrent(QStringLiteral("varenavn1"));
    const QString base = m_items->GetPropertyOnCurrent(QStringLiteral("base_unit"));
    Amount factor = ToAmount(m_items->GetPropertyOnCurrent(QStringLiteral("omregningsfaktor")));
    // A missing, zero or negative conversion factor counts as 1.
    if (factor <= Amount())
        factor = Amount::fromUnits(1);
    const QString own = m_items->GetPropertyOnCurrent(QStringLiteral("enhet"));
    // With no own unit the item is counted in its base unit at factor 1. With enhet "KART", base
    // "STK" and factor 12, the own unit is KART at 12, and the units are KART 12 and STK 1, then
    // packs by rising count.
    item.own = {own.isEmpty() ? base : own, own.isEmpty() ? Amount::fromUnits(1) : factor};
    addUnit(item.units, item.own);
    addUnit(item.units, {base, Amount::fromUnits(1)});
    const host::db::Rows packs = m_us.db().select(
        QStringLiteral("select navn, antall from c..VarePakning where varenr = ") + quoteText(item.number) +
        QStringLiteral(" order by antall"));
    for (const QVariantList& row : packs.rows) {
        const std::optional<Amount> count = Amount::fromVariant(row.value(1));
        // Packs with a missing, zero or negative count are left out.
        if (count && *count > Amount())
            addUnit(item.units, {row.value(0).toString(), *count});
    }
    m_found.insert(typed, item);
    return item;
}

QList<NamedId> FloorCatalog::namedIds(const QString& sql)
{
    QList<NamedId> list;
    for (const QVariantList& row : m_us.db().select(sql).rows)
        list.append({qint32(row.value(0).toLongLong()), row.value(1).toString()});
    return list;
}

QList<NamedId> FloorCatalog::storages()
{
    const QList<NamedId> list = namedIds(QStringLiteral("select id, navn from c..lager where id > 0 order by navn, id"));
    for (const NamedId& s : list)
        m_storages.insert(s.first, s.second);
    return list;
}

QList<NamedId> FloorCatalog::locations(qint32 storage)
{
    const QList<NamedId> list = namedIds(QStringLiteral("select id, navn from c..varelokasjon where lagerid = ") +
                                         numberLiteral(storage) + QStringLiteral(" order by navn, id"));
    for (const NamedId& l : list)
        m_locations.insert(placeKey(storage, l.first), l.second);
    return list;
}

bool FloorCatalog::hasStorage(qint32 storage)
{
    // Ids at or below zero never reach the database, which matches the query's id > 0.
    if (storage <= 0)
        return false;
    if (!m_storages.contains(storage))
        storages();
    return m_storages.contains(storage);
}

std::optional<QString> FloorCatalog::locationName(qint32 storage, qint32 location)
{
    const qint64 key = placeKey(storage, location);
    if (!m_locations.contains(key))
        locations(storage);
    const auto found = m_locations.constFind(key);
    return found == m_locations.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace component::floor
