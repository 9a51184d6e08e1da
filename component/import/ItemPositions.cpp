/*
 * Looks up an item's stock positions with one combo query and picks out the first position that
 * has a location. ArticlesInStorage builds the SQL and returns the raw combo text, logging any
 * failure and returning empty text instead. FirstLocationOfItem parses that text into a TextTable
 * and scans its rows in query order.
 */
#include "component/import/ItemPositions.h"

#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/sheet/SheetContext.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/text/TextTable.h"

namespace component {

QString ArticlesInStorage(SheetContext& sheet, const QString& item, qint32 storageId)
{
    try {
        QString sql = QStringLiteral(
                          ";;SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as Lokasjonsnavn"
                          ", isnull(inn,0)-isnull(ut,0) as Antall"
                          " FROM (c..Varelager VL left join c..Lager L on VL.Lager=L.ID)"
                          " LEFT JOIN c..Varelokasjon LOK on VL.LokasjonID=LOK.ID"
                          " WHERE Vareident=")
            + host::db::quoteText(item, 20);
        // A storage id of 0 or below adds no filter, so positions in every storage come back.
        if (storageId > 0)
            sql += QStringLiteral(" AND LagerID=") + host::db::numberLiteral(qint64(storageId));
        // Ordering by storage id and then location name decides which position FirstLocationOfItem
        // finds first.
        sql += QStringLiteral(" ORDER BY L.ID, LOK.Navn");
        return sheet.us()->stdlib().runcomboquery(sql);
    } catch (const std::exception& e) {
        sheet.p_LogError(QStringLiteral("GetArticlesInStorage"), e);
        return QString();
    }
}

QString FirstLocationOfItem(SheetContext& sheet, const QString& item, qint32 storageId, QString& locationId)
{
    const BusyPointerScope busy(sheet.ui());
    QString name;
    try {
        // Because ArticlesInStorage returns empty text on failure, a failed look-up gives an empty
        // table and no name.
        const host::text::TextTable positions(ArticlesInStorage(sheet, item, storageId));
        for (int row = 1; row <= positions.RowCount(); ++row) {
            // Column 3 is the location id. Rows whose id is not positive, such as positions
            // without a location, are skipped.
            if (ToLong(positions.TextArray(3, row)) > 0) {
                name = positions.TextArray(4, row);
                locationId = positions.TextArray(3, row);
                break;
            }
        }
    } catch (const std::exception& e) {
        // On an exception, locationId keeps whatever value the caller passed in.
        sheet.p_ShowError(QStringLiteral("p_SelectHTLocation"), host::describe(e), false);
    }
    return name;
}

} // namespace component
