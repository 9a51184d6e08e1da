#include "bench/ImportLookups.h"

#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QStringList>

namespace bench {

std::vector<FileRow> pickRows(host::Session& us, int n)
{
    const host::db::Rows rows = us.db().select(
        QStringLiteral("select top %1 vl.vareident, lok.navn, vl.lager,"
                       " (select min(e.EAN) from c..EAN_NR e where e.varenr = vl.vareident) as ean"
                       " from c..varelager vl join c..varelokasjon lok on lok.id = vl.lokasjonid"
                       " join c..varer v on v.varenr = vl.vareident"
                       " where isnull(v.lagertype,0) <> 3 and lok.lagerid = vl.lager order by vl.id")
            .arg(n));
    std::vector<FileRow> picked;
    for (const QVariantList& r : rows.rows) {
        const bool byEan = picked.size() % 3 == 0 && !r.at(3).toString().isEmpty();
        picked.push_back({byEan ? r.at(3).toString() : r.at(0).toString(), r.at(1).toString(),
                          QString::number(picked.size() % 50), r.at(2).toString()});
    }
    if (int(picked.size()) < n)
        throw host::Error(QStringLiteral("Firmaet har bare %1 lagerposisjoner med lokasjon").arg(picked.size()));
    return picked;
}

qint64 bareLookups(host::db::SqliteDatabase& db, const std::vector<FileRow>& rows, const QByteArray& windowStart)
{
    using Native = host::db::SqliteDatabase::Native;
    Native ean(db, QStringLiteral("select varenr from EAN_NR where EAN = ?1"));
    Native item(db, QStringLiteral("select varenr, varenavn1, enhet, omregningsfaktor, lagertype from varer where varenr = ?1"));
    Native location(db, QStringLiteral("select id, lagerid from varelokasjon where navn = ?1 and lagerid = ?2"));
    Native storage(db, QStringLiteral("select navn from lager where id = ?1"));
    Native position(db, QStringLiteral("select id, inn, ut, reservert from varelager where vareident = ?1 and lager = ?2"
                                       " and lokasjonid = ?3 order by id desc limit 1"));
    Native counted(db, QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2"
                                      " and transdato >= ?3 and pickid in (-997, -998)"));
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const FileRow& r : rows) {
        QByteArray itemNo = r.item.toUtf8();
        ean.reset();
        ean.bind(1, itemNo);
        if (ean.step())
            itemNo = ean.text(0);
        item.reset();
        item.bind(1, itemNo);
        if (!item.step())
            continue;
        QStringList line{QString::fromUtf8(item.text(0)), QString::fromUtf8(item.text(1)), QString::fromUtf8(item.text(2)),
                         QString::fromUtf8(item.text(3))};
        location.reset();
        location.bind(1, r.location.toUtf8());
        location.bind(2, r.storage.toLongLong());
        if (!location.step())
            continue;
        const qint64 locationId = location.int64(0);
        storage.reset();
        storage.bind(1, location.int64(1));
        storage.step();
        line << QString::number(location.int64(1)) << QString::fromUtf8(storage.text(0)) << QString::number(locationId)
             << r.location;
        position.reset();
        position.bind(1, itemNo);
        position.bind(2, location.int64(1));
        position.bind(3, locationId);
        if (!position.step())
            continue;
        line << QString::number(position.int64(0)) << QString::fromUtf8(position.text(1))
             << QString::fromUtf8(position.text(2)) << QString::fromUtf8(position.text(3));
        counted.reset();
        counted.bind(1, itemNo);
        counted.bind(2, position.int64(0));
        counted.bind(3, windowStart);
        counted.step();
        line << r.count << QString::fromUtf8(counted.text(0));
        lines.push_back(line);
    }
    return qint64(lines.size());
}

} // namespace bench
