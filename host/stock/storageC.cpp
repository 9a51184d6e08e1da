/*
 * Reads and adjusts stock positions (varelager rows): book stock at a count moment, alone or in
 * chunked batches, a position's in/out/reserved figures, existence checks, count adjustments and
 * the count sheet's filtered lists. An adjustment record is text split by FieldSep; p_Parse turns
 * it into a stock::CountAdjustment. p_Adjust posts one such record as a delivery line plus an
 * inn/ut update in one transaction. AdjustStorageBatch first hands all parsed records to
 * stock::postCounts and falls back to p_Adjust record by record. The count and the list share one
 * from/where tail from p_FilterFromWhere; adjustments report failure through m_lastError, the
 * other methods throw Error.
 */
#include "host/stock/storageC.h"
#include "host/stock/CountLines.h"
#include "host/stock/CountPosting.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/StockSql.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace host::qf_lager {

using db::numberLiteral;
using db::quoteText;

namespace {

// The control character with code 6 separates the fields of an adjustment record.
const QChar FieldSep(6);

Session& session(Session* us)
{
    if (!us)
        throw Error(QStringLiteral("Lagerbiblioteket har ikke fått sesjonen"));
    return *us;
}

// A non-whole amount, or one outside 32 bits, throws an Error naming what was asked for, e.g.
// "Ugyldig lager-id: 2.5".
qint32 requireId(const Amount& value, const QString& what)
{
    const std::optional<qint32> id = stock::wholeId(value);
    if (!id)
        throw Error(QStringLiteral("Ugyldig %1: %2").arg(what, value.toString()));
    return *id;
}

} // namespace

// Throws through requireId before any query when either id is not a whole 32-bit number.
QString storageC::p_PositionWhere(const QString& item, const Amount& storageId, const Amount& locationId)
{
    // Storage 0 and location 0 mean "none", which older rows also write as NULL.
    return QStringLiteral(" where vareident = %1 and isnull(lager,0) = %2 and isnull(lokasjonid,0) = %3")
        .arg(quoteText(item), numberLiteral(qint64(requireId(storageId, QStringLiteral("lager-id")))),
             numberLiteral(qint64(requireId(locationId, QStringLiteral("lokasjons-id")))));
}

// Book stock is the sum of antall over the position's delivery lines up to and including the
// moment; a line without transdato counts at its dato, and a position with no lines gives 0.
Amount storageC::p_BookStockAt(qint32 stockPositionId, const QDateTime& moment)
{
    Session& us = session(m_us);
    return stock::firstAmount(us.db().select(
        QStringLiteral("select isnull(sum(antall),0) as it from c..leveringslinje where varelagerid = %1"
                       " and isnull(transdato,dato) <= %2")
            .arg(numberLiteral(qint64(stockPositionId)), stock::datetimeLiteral(moment, us))));
}

// Reads the moment with the session's date order and throws when the text is no moment.
QDateTime storageC::p_RequireMoment(const QString& countMoment)
{
    const std::optional<QDateTime> moment = stock::parseMoment(countMoment, session(m_us));
    if (!moment)
        throw Error(QStringLiteral("Ugyldig telletidspunkt: %1").arg(countMoment));
    return *moment;
}

// The id is checked before the moment text is read, so a bad id is reported first.
Amount storageC::GetCalculatedStorage(const Amount& stockPositionId, const QString& countMoment)
{
    const qint32 id = requireId(stockPositionId, QStringLiteral("lagerposisjon"));
    return p_BookStockAt(id, p_RequireMoment(countMoment));
}

// One stock per input id, in input order; duplicates are allowed. Every id and the moment are
// checked before any query, so one bad id throws with nothing read.
std::vector<Amount> storageC::GetCalculatedStorageBatch(const std::vector<Amount>& stockPositionIds,
                                                        const QString& countMoment)
{
    const QDateTime moment = p_RequireMoment(countMoment);
    std::vector<qint32> ids;
    ids.reserve(stockPositionIds.size());
    for (const Amount& id : stockPositionIds)
        ids.push_back(requireId(id, QStringLiteral("lagerposisjon")));

    // A chunk is padded to one of a few lengths by repeating its last id, so
    // that the statement has few shapes to rewrite and prepare.
    static constexpr size_t ChunkLengths[] = {8, 64, 512};
    // The largest padded length, 512, is also the most ids a single statement takes.
    constexpr size_t MaxChunk = ChunkLengths[std::size(ChunkLengths) - 1];
    Session& us = session(m_us);
    const QString at = stock::datetimeLiteral(moment, us);
    std::vector<Amount> stocks;
    stocks.reserve(ids.size());
    QHash<qint32, Amount> sums;
    for (size_t from = 0; from < ids.size(); from += MaxChunk) {
        const size_t n = std::min(MaxChunk, ids.size() - from);
        // The smallest padded length that holds the chunk; n is at most 512, so one is always
        // found. E.g. 5 ids pad to 8 and 70 ids pad to 512.
        const size_t length = *std::find_if(std::begin(ChunkLengths), std::end(ChunkLengths),
                                            [n](size_t l) { return l >= n; });
        QString list;
        list.reserve(qsizetype(length) * 8);
        for (size_t i = 0; i < length; ++i) {
            if (i > 0)
                list += QLatin1Char(',');
            // Positions past n repeat the chunk's last id, e.g. ids 4,7,9 padded to 8 give
            // 4,7,9,9,9,9,9,9; the repeats do not change the grouped sums.
            list += numberLiteral(qint64(ids[from + std::min(i, n - 1)]));
        }
        const db::Rows rows = us.db().select(
            QStringLiteral("select varelagerid, isnull(sum(antall),0) as it from c..leveringslinje"
                           " where varelagerid in (%1) and isnull(transdato,dato) <= %2 group by varelagerid")
                .arg(list, at));
        // Cleared for each chunk so that only this chunk's sums are looked up.
        sums.clear();
        for (const QVariantList& row : rows.rows)
            sums.insert(qint32(row.at(0).toLongLong()), Amount::fromVariant(row.at(1)).value_or(Amount()));
        // A position without delivery lines is missing from the grouped result, so QHash::value
        // returns a default Amount for it.
        for (size_t i = 0; i < n; ++i)
            stocks.push_back(sums.value(ids[from + i]));
    }
    return stocks;
}

// All three outputs are reset before the query, so a missing position leaves them at Amount();
// with several matching rows the one with the highest id is read.
void storageC::GetItemCount(const QString& item, const Amount& storageId, const Amount& locationId, Amount& in,
                            Amount& out, Amount& reserved)
{
    const db::Rows rows = session(m_us).db().select(
        QStringLiteral("select top 1 isnull(inn,0) as inn, isnull(ut,0) as ut, isnull(reservert,0) as reservert"
                       " from c..varelager")
        + p_PositionWhere(item, storageId, locationId) + QStringLiteral(" order by id desc"));
    in = out = reserved = Amount();
    if (rows.rows.empty())
        return;
    const QVariantList& row = rows.rows.front();
    in = Amount::fromVariant(row.at(0)).value_or(Amount());
    out = Amount::fromVariant(row.at(1)).value_or(Amount());
    reserved = Amount::fromVariant(row.at(2)).value_or(Amount());
}

// The highest id among the item's positions in that storage and location, 0 when there is none.
qint32 storageC::GetHighestStorageID(const Amount& storageId, const Amount& locationId, const QString& item)
{
    const QVariant id = session(m_us).hostDb().scalar(QStringLiteral("select max(id) as it from c..varelager")
                                                      + p_PositionWhere(item, storageId, locationId));
    return id.isNull() ? 0 : qint32(id.toLongLong());
}

// False for an unknown item and for lagertype 3; a NULL lagertype reads as 0 and counts as keeping
// stock.
bool storageC::p_hasStorage(const QString& item)
{
    const db::Rows rows = session(m_us).db().select(
        QStringLiteral("select isnull(lagertype,0) as it from c..varer where varenr = %1").arg(quoteText(item)));
    return !rows.rows.empty() && rows.rows.front().at(0).toLongLong() != 3;
}

// A position whose storage is 0 or NULL counts as being in the null store.
bool storageC::DoesItemExistInNullStore(const QString& item)
{
    return !session(m_us)
                .db()
                .select(QStringLiteral("select top 1 id from c..varelager where vareident = %1 and isnull(lager,0) = 0")
                            .arg(quoteText(item)))
                .rows.empty();
}

// Only the item's positions in this storage that have location 0 or NULL count.
bool storageC::DoesItemExistInNullLocation(const QString& item, qint32 storageId)
{
    return !session(m_us)
                .db()
                .select(QStringLiteral("select top 1 id from c..varelager where vareident = %1 and isnull(lager,0) = %2"
                                       " and isnull(lokasjonid,0) = 0")
                            .arg(quoteText(item), numberLiteral(qint64(storageId))))
                .rows.empty();
}

// The count moment is optional here; AdjustStorageEx refuses a record that has none.
bool storageC::AdjustStorage(const QString& record) { return p_Adjust(record, false); }

bool storageC::AdjustStorageEx(const QString& record) { return p_Adjust(record, true); }

// Returns how many records were posted; m_lastError holds the reason the batch stopped early, or
// is empty.
int storageC::AdjustStorageBatch(const QStringList& records, bool withMoment)
{
    m_lastError.clear();
    // The records before the first one refused as written go together.
    std::vector<stock::CountAdjustment> counts;
    QSet<qint32> positions;
    QString refusal;
    for (const QString& record : records) {
        // p_Parse clears m_lastError on each call, so the refusal is copied before the next record
        // could clear it.
        const std::optional<stock::CountAdjustment> count = p_Parse(record, withMoment);
        if (!count) {
            refusal = m_lastError;
            break;
        }
        positions.insert(count->position);
        counts.push_back(*count);
    }
    try {
        Session& us = session(m_us);
        // A position given twice reads the books after its first record.
        if (positions.size() == qsizetype(counts.size())
            && stock::postCounts(us, counts, us.getprop(QStringLiteral("user_name"), QString()).toString())) {
            m_lastError = refusal;
            return int(counts.size());
        }
        // Record by record, each as alone: the ones before a position that
        // does not exist are posted, it is refused.
        int posted = 0;
        // The outer transaction is committed after the loop even when a record stopped it, so the
        // records before the stop stay posted.
        db::Transaction batch(us.database());
        for (const QString& record : records) {
            if (!(withMoment ? AdjustStorageEx(record) : AdjustStorage(record)))
                break;
            ++posted;
        }
        // Keeps the stopping record's message as the batch's error.
        refusal = m_lastError;
        batch.commit();
        m_lastError = refusal;
        return posted;
    } catch (const Error& e) {
        m_lastError = e.description();
    } catch (const std::exception& e) {
        m_lastError = QStringLiteral("Justeringene ble ikke lagret: %1").arg(QString::fromUtf8(e.what()));
    }
    // Reached only after an exception; the batch then reports 0 posted, with the exception's text.
    return 0;
}

// Fields are position id, difference, count and an optional moment; the difference is only checked
// as a readable amount and is not carried into the result.
std::optional<stock::CountAdjustment> storageC::p_Parse(const QString& record, bool momentRequired)
{
    m_lastError.clear();
    auto refuse = [this](const QString& why) {
        m_lastError = why;
        return std::nullopt;
    };
    // Fewer than three fields is refused, with the separators shown as '|' in the message.
    const QStringList fields = record.split(FieldSep);
    if (fields.size() < 3)
        return refuse(QStringLiteral("Ugyldig justeringspost (for få felt): %1").arg(QString(record).replace(FieldSep, QLatin1Char('|'))));

    const std::optional<Amount> idAmount = Amount::parse(fields.at(0));
    const std::optional<qint32> id = idAmount ? stock::wholeId(*idAmount) : std::nullopt;
    // The position must be a whole number above 0; text that is no amount fails the same way.
    if (!id || *id <= 0)
        return refuse(QStringLiteral("Ugyldig lagerposisjon i justeringsposten: %1").arg(fields.at(0)));
    if (!Amount::parse(fields.at(1)))
        return refuse(QStringLiteral("Ugyldig differanse i justeringsposten: %1").arg(fields.at(1)));
    const std::optional<Amount> count = Amount::parse(fields.at(2));
    if (!count)
        return refuse(QStringLiteral("Ugyldig telling i justeringsposten: %1").arg(fields.at(2)));

    std::optional<QDateTime> moment;
    // A blank fourth field counts as no moment.
    const QString momentText = fields.size() > 3 ? fields.at(3).trimmed() : QString();
    if (!momentText.isEmpty()) {
        Session& us = session(m_us);
        moment = stock::parseMoment(momentText, us);
        if (!moment)
            return refuse(QStringLiteral("Ugyldig telletidspunkt i justeringsposten: %1").arg(momentText));
        // A moment later than the session clock's now is refused.
        if (*moment > us.clock().now())
            return refuse(QStringLiteral("Telletidspunktet %1 ligger frem i tid").arg(momentText));
    } else if (momentRequired) {
        return refuse(QStringLiteral("Justeringsposten mangler telletidspunkt"));
    }
    return stock::CountAdjustment{*id, *count, moment};
}

// Posts count minus book stock. With a moment the book stock is the delivery-line sum up to that
// moment, without one it is inn - ut. E.g. count 10 against book 12 writes antall -2, Total 10 and
// raises ut by 2.
bool storageC::p_Adjust(const QString& record, bool momentRequired)
{
    auto refuse = [this](const QString& why) {
        m_lastError = why;
        return false;
    };
    const std::optional<stock::CountAdjustment> parsed = p_Parse(record, momentRequired);
    if (!parsed)
        return false;
    Session& us = session(m_us);
    const qint32 id = parsed->position;
    const Amount count = parsed->count;
    const std::optional<QDateTime>& moment = parsed->moment;

    try {
        db::Transaction transaction(us.database());
        const db::Rows position = us.db().select(
            QStringLiteral("select vareident, isnull(inn,0) as inn, isnull(ut,0) as ut from c..varelager where id = %1")
                .arg(numberLiteral(qint64(id))));
        if (position.rows.empty())
            return refuse(QStringLiteral("Lagerposisjon %1 finnes ikke").arg(id));
        const QVariantList& row = position.rows.front();

        // The difference is taken from the books inside this transaction, not
        // from the record: a movement posted since the sheet read its figures
        // would otherwise leave the book stock off the count.
        const Amount inn = Amount::fromVariant(row.at(1)).value_or(Amount());
        const Amount ut = Amount::fromVariant(row.at(2)).value_or(Amount());
        const Amount book = moment ? p_BookStockAt(id, *moment) : inn - ut;
        const Amount difference = count - book;

        // transdato is the count moment or the current time; pickid tells past-moment counts from
        // current ones, and sign takes the session's user name.
        us.db().execute(
            QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
                           " values (%1, %2, %3, getdate(), %4, %5, %6, %7)")
                .arg(quoteText(row.at(0).toString()), numberLiteral(qint64(id)),
                     moment ? stock::datetimeLiteral(*moment, us) : QStringLiteral("getdate()"),
                     numberLiteral(difference), numberLiteral(count), numberLiteral(qint64(moment ? stock::CountPickPast : stock::CountPickNow)),
                     quoteText(us.getprop(QStringLiteral("user_name"), QString()).toString())));
        const Amount zero;
        // A positive difference goes to inn, a negative one to ut as its magnitude, so exactly one
        // of the two grows (neither when the difference is 0).
        us.db().execute(QStringLiteral("update c..varelager set inn = isnull(inn,0) + %1, ut = isnull(ut,0) + %2 where id = %3")
                            .arg(numberLiteral(std::max(difference, zero)), numberLiteral(std::max(-difference, zero)),
                                 numberLiteral(qint64(id))));
        transaction.commit();
        return true;
    } catch (const Error& e) {
        return refuse(e.description());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Justeringen av lagerposisjon %1 feilet: %2").arg(id).arg(QString::fromUtf8(e.what())));
    }
}

// Builds the from/where tail shared by the count (counting = true) and the field list (counting =
// false); the list form joins storage and location so the caller's fields and the ordering can
// name them.
QString storageC::p_FilterFromWhere(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                                    const QString& groupList, qint16 showOption, bool oldArticles, bool counting)
{
    const QStringList groups = stock::parseCodeList(groupList);
    // A count reads no names: the left joins on a key add no rows, so it
    // finds the locations of the range and the few expired items once
    // instead of looking up every position's location and item. Every
    // position's item exists (a foreign key).
    const bool itemRows = !counting || !groups.isEmpty();
    // vl is the position table's alias that every condition below uses.
    QString sql = QStringLiteral(" from c..varelager as vl");
    if (itemRows)
        sql += QStringLiteral(" left join c..varer as v on v.varenr = vl.vareident");
    if (!counting)
        sql += QStringLiteral(" left join c..lager on c..lager.id = vl.lager"
                              " left join c..varelokasjon on c..varelokasjon.id = vl.lokasjonid");
    // Storage 0 selects positions with storage 0 or NULL; any other id matches exactly.
    sql += storageId == 0 ? QStringLiteral(" where isnull(vl.lager,0) = 0")
                          : QStringLiteral(" where vl.lager = %1").arg(numberLiteral(qint64(storageId)));

    // A range needs both ends; either order of the two names gives the same range.
    if (!fromLocation.trimmed().isEmpty() && !toLocation.trimmed().isEmpty()) {
        // In the counting form the name sits inside a subquery over varelokasjon, so it is
        // unqualified.
        const QString name = counting ? QStringLiteral("navn") : QStringLiteral("c..varelokasjon.navn");
        // E.g. "B" to "A" selects the same names as "A" to "B"; both ends are included.
        const QString range = QStringLiteral("((%1 >= %2 and %1 <= %3) or (%1 >= %3 and %1 <= %2))")
                                  .arg(name, quoteText(fromLocation), quoteText(toLocation));
        sql += counting ? QStringLiteral(" and vl.lokasjonid in (select id from c..varelokasjon where %1)").arg(range)
                        : QStringLiteral(" and ") + range;
    }

    if (!groups.isEmpty()) {
        QStringList quoted;
        for (const QString& code : groups)
            quoted << quoteText(code);
        // Each group code is quoted on its own; this clause needs the item join, which a group
        // list always brings in.
        sql += QStringLiteral(" and v.varegruppe in (%1)").arg(quoted.join(QLatin1Char(',')));
    }

    const QString stock = QStringLiteral("(isnull(vl.inn,0) - isnull(vl.ut,0))");
    switch (showOption) {
    case ShowAll: break;
    case ShowWithStock: sql += QStringLiteral(" and %1 > 0").arg(stock); break;
    case ShowWithout: sql += QStringLiteral(" and %1 = 0").arg(stock); break;
    case ShowNegative: sql += QStringLiteral(" and %1 < 0").arg(stock); break;
    // Any option outside the four known values throws, so an unknown option never lists
    // everything.
    default: throw Error(QStringLiteral("Ukjent visningsvalg: %1").arg(showOption));
    }

    // Without the item join, expired items are excluded through a subquery over varer.
    if (!oldArticles)
        sql += itemRows ? QStringLiteral(" and isnull(v.utgaatt,0) = 0")
                        : QStringLiteral(" and vl.vareident not in (select varenr from c..varer where isnull(utgaatt,0) <> 0)");
    return sql;
}

qint32 storageC::CountFilterListRowsEx(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                                       const QString& groupList, qint16 showOption, bool oldArticles)
{
    // The count uses the counting form, with fewer joins than the list.
    const QVariant n = session(m_us).hostDb().scalar(
        QStringLiteral("select count(*) as it")
        + p_FilterFromWhere(storageId, fromLocation, toLocation, groupList, showOption, oldArticles, true));
    return qint32(n.toLongLong());
}

text::Array2D storageC::GetCountFilterListEx(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                                             const QString& fieldList, const QString& groupList, qint16 showOption,
                                             bool oldArticles)
{
    // The field list goes into the select as written, so an empty one is refused before the query.
    if (fieldList.trimmed().isEmpty())
        throw Error(QStringLiteral("Feltlisten for tellelisten er tom"));
    Session& us = session(m_us);
    const db::Rows rows = us.db().select(
        QStringLiteral("select ") + fieldList
        + p_FilterFromWhere(storageId, fromLocation, toLocation, groupList, showOption, oldArticles, false)
        + QStringLiteral(" order by isnull(c..varelokasjon.navn,''), vl.vareident, vl.id"));
    return stock::toArray2D(rows, us.Textdateformat());
}

} // namespace host::qf_lager
