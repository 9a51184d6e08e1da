/*
 * Finds the stock position of an item in a storage and location, creating it when there is none,
 * and returns its id. Input and database checks end in a 0 return with m_lastError set rather than
 * an exception. The lookup, the insert and the read of the new id share one transaction.
 */
#include "host/stock/qf_lagerh.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/StockSql.h"

namespace host::qf_lager {

using db::numberLiteral;
using db::quoteText;

// Storage 0 and location 0 are accepted and mean none; negative or non-whole amounts are refused.
qint32 qf_lagerh::CreateStorageLocation(const QString& item, const Amount& storageIdAmount, const Amount& locationIdAmount)
{
    m_lastError.clear();
    auto refuse = [this](const QString& why) {
        m_lastError = why;
        return 0;
    };
    if (!m_us)
        return refuse(QStringLiteral("Lagerbiblioteket har ikke fått sesjonen"));
    Session& us = *m_us;
    const std::optional<qint32> storageId = stock::wholeId(storageIdAmount);
    const std::optional<qint32> locationId = stock::wholeId(locationIdAmount);
    if (!storageId || *storageId < 0 || !locationId || *locationId < 0)
        return refuse(QStringLiteral("Ugyldig lager eller lokasjon: %1 / %2").arg(storageIdAmount.toString(), locationIdAmount.toString()));

    try {
        db::Transaction transaction(us.database());
        // isnull turns a NULL lagertype into 0, so only an explicit type 3 is refused below.
        const db::Rows itemRows = us.db().select(
            QStringLiteral("select varenr, isnull(lagertype,0) as lagertype from c..varer where varenr = %1").arg(quoteText(item)));
        if (itemRows.rows.empty())
            return refuse(QStringLiteral("Varen %1 finnes ikke").arg(item));
        if (itemRows.rows.front().at(1).toLongLong() == 3)
            return refuse(QStringLiteral("Varen %1 er merket som type ingen lager").arg(item));
        // The item number as stored is used from here on, not the caller's text.
        const QString varenr = itemRows.rows.front().at(0).toString();

        // Storage 0 is not looked up; any other storage must exist.
        if (*storageId > 0
            && us.db().select(QStringLiteral("select id from c..lager where id = %1").arg(numberLiteral(qint64(*storageId)))).rows.empty())
            return refuse(QStringLiteral("Lager %1 finnes ikke").arg(*storageId));
        if (*locationId > 0) {
            const db::Rows location = us.db().select(
                QStringLiteral("select isnull(lagerid,0) as lagerid from c..varelokasjon where id = %1").arg(numberLiteral(qint64(*locationId))));
            if (location.rows.empty())
                return refuse(QStringLiteral("Lokasjon %1 finnes ikke").arg(*locationId));
            // A location must belong to the given storage, e.g. a location with lagerid 2 is
            // refused for storage 0; a NULL lagerid matches only storage 0.
            if (location.rows.front().at(0).toLongLong() != *storageId)
                return refuse(QStringLiteral("Lokasjon %1 hører ikke til lager %2").arg(*locationId).arg(*storageId));
        }

        // isnull makes rows that hold NULL match storage or location 0.
        const QString where = QStringLiteral(" where vareident = %1 and isnull(lager,0) = %2 and isnull(lokasjonid,0) = %3")
                                  .arg(quoteText(varenr), numberLiteral(qint64(*storageId)), numberLiteral(qint64(*locationId)));
        // An existing position is reused; with several, the highest id wins.
        QVariant id = us.hostDb().scalar(QStringLiteral("select max(id) as it from c..varelager") + where);
        if (id.isNull()) {
            // The location id is written to both lokasjonid and lokasjon.
            us.db().execute(QStringLiteral("insert into c..varelager (vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                                           " values (%1, %2, %3, %3, 0, 0, 0)")
                                .arg(quoteText(varenr), numberLiteral(qint64(*storageId)), numberLiteral(qint64(*locationId))));
            id = us.hostDb().scalar(QStringLiteral("select max(id) as it from c..varelager") + where);
        }
        transaction.commit();
        return qint32(id.toLongLong());
    } catch (const Error& e) {
        return refuse(e.description());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Kunne ikke opprette lagerposisjon for vare %1: %2").arg(item, QString::fromUtf8(e.what())));
    }
}

} // namespace host::qf_lager
