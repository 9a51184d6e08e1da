/*
 * Posts a batch of stock counts for one session, as a single PostgreSQL statement on the server or
 * as prepared statements in one transaction on a file database. Both paths compute each position's
 * difference between counted and book quantity, insert a count line carrying that difference and
 * the counted total, and move inn or ut by it, writing nothing unless every position exists.
 * Moments are cut to whole seconds before use.
 */
#include "host/stock/CountPosting.h"
#include "host/stock/CountLines.h"

#include "host/core/Clock.h"
#include "host/db/Database.h"
#include "host/db/IsoDateTime.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

#include <QHash>

namespace host::stock {

namespace {

// The company stores whole seconds.
QDateTime wholeSeconds(const QDateTime& moment)
{
    const QTime t = moment.time();
    // Milliseconds are dropped: 10:30:15.750 becomes 10:30:15.
    return QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

// A PostgreSQL array literal of the texts, null where a text is null.
QString arrayLiteral(const QStringList& items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString& item : items)
        quoted << (item.isNull() ? QStringLiteral("NULL") : QLatin1Char('"') + item + QLatin1Char('"'));
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Reads the positions, works out each difference and writes every count line
// and every position in one statement; the positions are locked while it runs.
bool postOnServer(db::Database& db, const std::vector<CountAdjustment>& counts, const QDateTime& now,
                  const QString& sign)
{
    QStringList ids, quantities, moments;
    for (const CountAdjustment& c : counts) {
        ids << QString::number(c.position);
        quantities << db::numberLiteral(c.count);
        // An absent moment stays a null text, so its array element is NULL and the statement uses
        // the current book stock for that position.
        moments << (c.moment ? db::isoDateTimeText(wholeSeconds(*c.moment)) : QString());
    }
    // r numbers the inputs, p locks their positions, d computes each difference, whole is true
    // only when every input matched a position, and i and u write only then. Example: book 10 and
    // count 7 give diff -3, a line with antall -3 and Total 7, and ut raised by 3.
    static const QString sql = QStringLiteral(
        "with r as (select * from unnest(?1::bigint[], ?2::numeric[], ?3::timestamp[]) with ordinality"
        "   as r(id, cnt, moment, ord)),"
        " p as (select v.id, v.vareident, coalesce(v.inn,0) - coalesce(v.ut,0) as book from varelager v"
        "   where v.id in (select id from r) for update),"
        " d as (select r.ord, p.id, p.vareident, r.cnt, r.moment, r.cnt - case when r.moment is null then p.book"
        "   else (select coalesce(sum(l.antall),0) from leveringslinje l where l.varelagerid = p.id"
        "   and coalesce(l.transdato,l.dato) <= r.moment) end as diff from r join p on p.id = r.id),"
        " whole as (select count(*) = ?4 as ok from d),"
        " i as (insert into leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
        "   select d.vareident, d.id, coalesce(d.moment, ?5), ?5, d.diff, d.cnt,"
        "   case when d.moment is null then ?6 else ?7 end, ?8 from d where (select ok from whole) order by d.ord"
        "   returning 1),"
        " u as (update varelager v set inn = coalesce(v.inn,0) + greatest(d.diff,0),"
        "   ut = coalesce(v.ut,0) + greatest(-d.diff,0) from d where v.id = d.id and (select ok from whole)"
        "   returning 1)"
        " select (select count(*) from i) as posted, (select count(*) from u) as moved");
    const db::Rows rows = db.query(sql, {arrayLiteral(ids), arrayLiteral(quantities), arrayLiteral(moments),
                                         qint64(counts.size()), now, qint64(CountPickNow), qint64(CountPickPast), sign});
    // Success means as many count lines were inserted as counts were given; a missing position
    // makes whole false, nothing is inserted and the result is false.
    return !rows.rows.empty() && rows.rows.front().at(0).toLongLong() == qint64(counts.size());
}

// Prepared statements on a file are cheap: one read of the positions, then a
// line at a time in one transaction.
bool postInFile(db::Database& db, const std::vector<CountAdjustment>& counts, const QDateTime& now,
                const QString& sign)
{
    QStringList ids;
    for (const CountAdjustment& c : counts)
        ids << QString::number(c.position);
    db::Transaction transaction(db);
    const db::Rows positions = db.query(
        QStringLiteral("select id, vareident, coalesce(inn,0) as inn, coalesce(ut,0) as ut from varelager"
                       " where id in (select value from json_each(?1))"),
        {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
    // Fewer rows than counts means a position is missing; returning before any write leaves
    // nothing posted.
    if (positions.rows.size() != counts.size())
        return false;
    QHash<qint64, const QVariantList*> byId;
    // The pointers into positions.rows stay valid because positions outlives the loop below.
    for (const QVariantList& row : positions.rows)
        byId.insert(row.at(0).toLongLong(), &row);
    for (const CountAdjustment& c : counts) {
        const QVariantList& position = *byId.value(c.position);
        // For a past moment the book is the sum of line quantities dated up to that moment, by
        // transdato or else dato; otherwise it is inn minus ut.
        const Amount book = c.moment
            ? Amount::fromVariant(db.query(QStringLiteral("select coalesce(sum(antall),0) from leveringslinje"
                                                          " where varelagerid = ?1 and coalesce(transdato,dato) <= ?2"),
                                           {qint64(c.position), wholeSeconds(*c.moment)})
                                      .rows.front()
                                      .at(0))
                  .value_or(Amount())
            : Amount::fromVariant(position.at(2)).value_or(Amount()) - Amount::fromVariant(position.at(3)).value_or(Amount());
        const Amount difference = c.count - book;
        db.execute(QStringLiteral("insert into leveringslinje (varenr, varelagerid, transdato, dato, antall, Total,"
                                  " pickid, sign) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                   {position.at(1), qint64(c.position), c.moment ? wholeSeconds(*c.moment) : now, now,
                    QVariant::fromValue(difference), QVariant::fromValue(c.count),
                    qint64(c.moment ? CountPickPast : CountPickNow), sign});
        const Amount zero;
        // A positive difference goes to inn and a negative one to ut as its magnitude, so each
        // update raises at most one of them.
        db.execute(QStringLiteral("update varelager set inn = coalesce(inn,0) + ?1, ut = coalesce(ut,0) + ?2 where id = ?3"),
                   {QVariant::fromValue(std::max(difference, zero)), QVariant::fromValue(std::max(-difference, zero)),
                    qint64(c.position)});
    }
    transaction.commit();
    return true;
}

} // namespace

bool postCounts(Session& us, const std::vector<CountAdjustment>& counts, const QString& sign)
{
    // An empty batch succeeds without touching the database.
    if (counts.empty())
        return true;
    db::Database& db = us.database();
    // now serves as dato for every line and as transdato for counts without a moment.
    const QDateTime now = wholeSeconds(us.clock().now());
    return db.backend() == db::Backend::Postgres ? postOnServer(db, counts, now, sign) : postInFile(db, counts, now, sign);
}

} // namespace host::stock
