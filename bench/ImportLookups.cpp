/*
 * Shared bench inputs and baselines: pickRows takes count rows from a company's stock positions,
 * bareLookups asks the database per row what the import asks, and writeDropFolder lays the rows
 * out as terminal files. Rows from pickRows feed both of the others.
 */
#include "bench/ImportLookups.h"

#include "bench/BareDriver.h"

#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace bench {

std::vector<FileRow> pickRows(host::Session& us, int n)
{
    // Positions are taken in id order, only where the location belongs to the position's own
    // storage and the item's stock type isn't 3, each with the item's smallest EAN.
    const host::db::Rows rows = us.db().select(
        QStringLiteral("select top %1 vl.vareident, lok.navn, vl.lager,"
                       " (select min(e.EAN) from c..EAN_NR e where e.varenr = vl.vareident) as ean"
                       " from c..varelager vl join c..varelokasjon lok on lok.id = vl.lokasjonid"
                       " join c..varer v on v.varenr = vl.vareident"
                       " where isnull(v.lagertype,0) <> 3 and lok.lagerid = vl.lager order by vl.id")
            .arg(n));
    std::vector<FileRow> picked;
    for (const QVariantList& r : rows.rows) {
        // picked.size() is the new row's index: rows 0, 3, 6 and on use the EAN where one exists,
        // and the count is the index mod 50, so counts run 0 to 49.
        const bool byEan = picked.size() % 3 == 0 && !r.at(3).toString().isEmpty();
        picked.push_back({byEan ? r.at(3).toString() : r.at(0).toString(), r.at(1).toString(),
                          QString::number(picked.size() % 50), r.at(2).toString()});
    }
    // Fewer positions than asked for throws, giving how many were found.
    if (int(picked.size()) < n)
        throw host::Error(QStringLiteral("Firmaet har bare %1 lagerposisjoner med lokasjon").arg(picked.size()));
    return picked;
}

qint64 bareLookups(BareDriver& db, const std::vector<FileRow>& rows, const QByteArray& windowStart)
{
    auto ean = db.prepare(QStringLiteral("select varenr from ean_nr where ean = ?1"));
    auto item = db.prepare(QStringLiteral("select varenr, varenavn1, enhet, omregningsfaktor, lagertype from varer where varenr = ?1"));
    auto location = db.prepare(QStringLiteral("select id, lagerid from varelokasjon where navn = ?1 and lagerid = ?2"));
    auto storage = db.prepare(QStringLiteral("select navn from lager where id = ?1"));
    auto position = db.prepare(QStringLiteral("select id, inn, ut, reservert from varelager where vareident = ?1 and lager = ?2"
                                              " and lokasjonid = ?3 order by id desc limit 1"));
    auto counted = db.prepare(QStringLiteral("select max(id) from leveringslinje where varenr = ?1 and varelagerid = ?2"
                                             " and transdato >= ?3 and pickid in (-997, -998)"));
    std::vector<QStringList> lines;
    lines.reserve(rows.size());
    for (const FileRow& r : rows) {
        QByteArray itemNo = r.item.toUtf8();
        // A code found as an EAN is replaced by its item number; otherwise it is used as an item
        // number.
        if (ean->run({itemNo}) > 0)
            itemNo = ean->first(0);
        // A row whose item, location or position isn't found is skipped, so the result falls below
        // the row count.
        if (item->run({itemNo}) == 0)
            continue;
        QStringList line{QString::fromUtf8(item->first(0)), QString::fromUtf8(item->first(1)),
                         QString::fromUtf8(item->first(2)), QString::fromUtf8(item->first(3))};
        if (location->run({r.location.toUtf8(), r.storage.toLongLong()}) == 0)
            continue;
        const qint64 locationId = location->first(0).toLongLong();
        const qint64 storageId = location->first(1).toLongLong();
        storage->run({storageId});
        line << QString::number(storageId) << QString::fromUtf8(storage->first(0)) << QString::number(locationId)
             << r.location;
        if (position->run({itemNo, storageId, locationId}) == 0)
            continue;
        const qint64 positionId = position->first(0).toLongLong();
        line << QString::number(positionId) << QString::fromUtf8(position->first(1))
             << QString::fromUtf8(position->first(2)) << QString::fromUtf8(position->first(3));
        // Its result joins the line whether or not a counted line was found.
        counted->run({itemNo, positionId, windowStart});
        line << r.count << QString::fromUtf8(counted->first(0));
        lines.push_back(line);
    }
    return qint64(lines.size());
}

void writeDropFolder(const QString& folder, const std::vector<FileRow>& rows, int files)
{
    QDir().mkpath(folder);
    // Ceiling division: 32000 rows in 4 files give 8000 each, 10 rows give 3, 3, 3 and 1, and with
    // fewer rows than files the last files get only the header.
    const size_t perFile = (rows.size() + size_t(files) - 1) / size_t(files);
    for (int f = 0; f < files; ++f) {
        QFile file(QDir(folder).filePath(QStringLiteral("terminal-%1.csv").arg(f + 1)));
        if (!file.open(QIODevice::WriteOnly))
            throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(file.fileName()));
        // The header and column order differ from the count file's: item, count, storage,
        // location.
        QByteArray text = "ArticleID;Amount;StorageID;Location\r\n";
        for (size_t i = size_t(f) * perFile; i < std::min(rows.size(), size_t(f + 1) * perFile); ++i)
            text += (rows[i].item + ';' + rows[i].count + ';' + rows[i].storage + ';' + rows[i].location + "\r\n").toUtf8();
        file.write(text);
        // Flushed before the time is set, so no later write moves it again.
        file.flush();
        // Settled: the cradle wrote the last one a minute ago.
        file.setFileTime(QDateTime::currentDateTime().addSecs(60 * (f - files)), QFileDevice::FileModificationTime);
    }
}

} // namespace bench
