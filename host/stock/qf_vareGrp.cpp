/*
 * Lists item groups as a host two-dimensional list, optionally filtered by a caller's condition
 * and ordered by code.
 */
#include "host/stock/qf_vareGrp.h"

#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/StockSql.h"

namespace host::qf_vareGrpLib {

text::Array2D qf_vareGrp::GetGroupList() { return GetGroupList(QString()); }

text::Array2D qf_vareGrp::GetGroupList(const QString& condition)
{
    if (!m_us)
        throw Error(QStringLiteral("Varegruppebiblioteket har ikke fått sesjonen"));
    // The derived table renames overgruppe to parentgroup, so the caller's condition can use the
    // three listed names.
    QString sql = QStringLiteral("select kode, navn, parentgroup from"
                                 " (select kode, navn, overgruppe as parentgroup from c..varegruppe) as g");
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where (") + condition + QLatin1Char(')');
    sql += QStringLiteral(" order by kode");
    return stock::toArray2D(m_us->db().select(sql), m_us->Textdateformat());
}

} // namespace host::qf_vareGrpLib
