/*
 * Lists storages and locations as host two-dimensional lists and creates and deletes locations
 * through the session's database. Every method reaches the session through the local helper, which
 * throws when none was given. CreateNewLocation reports failure as a 0 return with m_lastError;
 * DeleteLocation throws. Both run their checks and their change in one transaction that is
 * committed only after the change.
 */
#include "host/stock/qf_lagerAdm.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/StockSql.h"

#include <algorithm>

namespace host::qf_LagerAdmlib {

using db::numberLiteral;
using db::quoteText;

namespace {
// Turns a missing session into an Error, so that no method touches the database without one.
Session& session(Session* us)
{
    if (!us)
        throw Error(QStringLiteral("Lageradministrasjonen har ikke fått sesjonen"));
    return *us;
}

// Each storage row counts its locations with a correlated subquery, so one query is enough; the
// ordering is added by the callers.
const QString StorageList = QStringLiteral(
    "select id, navn, (select count(*) from c..varelokasjon as lok where lok.lagerid = c..lager.id) as lokasjoner"
    " from c..lager");
const QString LocationList = QStringLiteral("select id, navn, lagerid from c..varelokasjon");
} // namespace

// Results are written with the session's text date order.
text::Array2D qf_lagerAdm::getlist()
{
    Session& us = session(m_us);
    return stock::toArray2D(us.db().select(StorageList + QStringLiteral(" order by id")), us.Textdateformat());
}

// The condition is wrapped in parentheses so that an "or" inside it stays apart from the rest of
// the statement; a blank condition adds no where. Locations sort by name then id, storages by id.
text::Array2D qf_lagerAdm::getlist(const QString& condition, bool locations)
{
    Session& us = session(m_us);
    QString sql = locations ? LocationList : StorageList;
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where (") + condition + QLatin1Char(')');
    sql += locations ? QStringLiteral(" order by navn, id") : QStringLiteral(" order by id");
    return stock::toArray2D(us.db().select(sql), us.Textdateformat());
}

qint32 qf_lagerAdm::CreateNewLocation(const QString& name, qint32 storageId)
{
    // Cleared first so that an earlier call's message is not read as this call's.
    m_lastError.clear();
    auto refuse = [this](const QString& why) {
        m_lastError = why;
        return 0;
    };
    // The trimmed name is checked, stored and compared, so " A " and "A" are one location.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("Lokasjonen må ha et navn"));
    // Lists, count sheets and count files keep their fields apart by such characters.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return refuse(QStringLiteral("Lokasjonsnavnet kan ikke inneholde tabulator, linjeskift eller andre kontrolltegn"));
    try {
        Session& us = session(m_us);
        db::Transaction transaction(us.database());
        // The storage must exist before a location is added to it.
        if (us.db().select(QStringLiteral("select id from c..lager where id = %1").arg(numberLiteral(qint64(storageId)))).rows.empty())
            return refuse(QStringLiteral("Lager %1 finnes ikke").arg(storageId));
        // An existing location must not be handed out as new: whoever created
        // it would later delete it as its own.
        const QString where = QStringLiteral(" where lagerid = %1 and navn = %2").arg(numberLiteral(qint64(storageId)), quoteText(trimmed));
        if (!us.db().select(QStringLiteral("select id from c..varelokasjon") + where).rows.empty())
            return refuse(QStringLiteral("Lokasjonen %1 finnes allerede på lager %2").arg(trimmed, QString::number(storageId)));
        us.db().execute(QStringLiteral("insert into c..varelokasjon (navn, lagerid) values (%1, %2)")
                            .arg(quoteText(trimmed), numberLiteral(qint64(storageId))));
        // The duplicate check above leaves the new row as the only one with this storage and name,
        // so the highest matching id is its id.
        const QVariant id = us.hostDb().scalar(QStringLiteral("select max(id) as it from c..varelokasjon") + where);
        transaction.commit();
        // A null result gives 0.
        return qint32(id.toLongLong());
    } catch (const Error& e) {
        // An Error keeps its own description; other exceptions get a message naming the location.
        return refuse(e.description());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Kunne ikke opprette lokasjonen %1: %2").arg(trimmed, QString::fromUtf8(e.what())));
    }
}

// A non-whole amount throws; an id of 0 or below returns at once, without a session or a query.
void qf_lagerAdm::DeleteLocation(const Amount& locationId)
{
    const std::optional<qint32> id = stock::wholeId(locationId);
    if (!id)
        throw Error(QStringLiteral("Ugyldig lokasjons-id: %1").arg(locationId.toString()));
    if (*id <= 0)
        return;
    Session& us = session(m_us);
    db::Transaction transaction(us.database());
    const QString idText = numberLiteral(qint64(*id));
    // The in-use check runs in the same transaction as the delete.
    if (!us.db().select(QStringLiteral("select top 1 id from c..varelager where lokasjonid = %1").arg(idText)).rows.empty())
        throw Error(QStringLiteral("Lokasjon %1 er i bruk på en lagerposisjon og kan ikke slettes").arg(*id));
    us.db().execute(QStringLiteral("delete from c..varelokasjon where id = %1").arg(idText));
    transaction.commit();
}

} // namespace host::qf_LagerAdmlib
