/*
 * Builds the count list from the database through the session and recognises the report definition
 * that names it. The list takes its company name and time from the session; storage, countDate and
 * blind keep their defaults.
 */
#include "host/report/qelreport.h"

#include "host/session/Session.h"

namespace host::report {

const QString qelreport::CountListDefinition = QStringLiteral("rapport\\Telleliste.rpx");

bool isCountListReport(const QString& definition)
{
    QString name = definition.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: " rapport\Telleliste.rpx" is trimmed and given forward slashes, and its last part
    // "Telleliste.rpx" matches; a bare "TELLELISTE.RPX" matches too, because a text with no slash
    // is its own last part.
    return name.section(QLatin1Char('/'), -1).compare(QLatin1String("Telleliste.rpx"), Qt::CaseInsensitive) == 0;
}

CountList readCountList(Session& us)
{
    CountList list;
    list.company = us.getprop(QStringLiteral("client_name"), QString()).toString();
    list.made = us.clock().now();
    // Stock is inn minus ut, with a missing value counted as 0; items of lagertype 3 are left out,
    // and ordering by vl.id last keeps equal positions in a stable order.
    const db::Rows rows = us.db().select(QStringLiteral(
        "select isnull(l.navn,'') as lager, isnull(lo.navn,'') as lokasjon, vl.vareident, isnull(v.varenavn1,'') as navn,"
        // The book stock is in base units: the list names that unit, so a
        // count from paper is not taken as cartons when it means pieces.
        " coalesce(nullif(v.basisenhet,''), v.enhet, '') as enhet, isnull(vl.inn,0) - isnull(vl.ut,0) as beholdning"
        " from c..varelager as vl"
        " join c..varer as v on v.varenr = vl.vareident"
        " left join c..lager as l on l.id = vl.lager"
        " left join c..varelokasjon as lo on lo.id = vl.lokasjonid"
        " where isnull(v.lagertype,0) <> 3"
        " order by isnull(l.navn,''), isnull(lo.navn,''), vl.vareident, vl.id"));
    list.lines.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        list.lines.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                              r.at(4).toString(), Amount::fromVariant(r.at(5)).value_or(Amount())});
    return list;
}

} // namespace host::report
