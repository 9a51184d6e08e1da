/*
 * Replaces a company layout by deleting any row with the same set and name, then inserting the
 * given text as version 1.
 */
#include "host/db/DemoLayoutText.h"

namespace host::db {

void storeDemoLayout(Database& database, const QString& layoutSet, const QString& name, const QString& text)
{
    // Both backends take ?n parameters.
    database.execute(QStringLiteral("delete from layout where sett = ?1 and navn = ?2"), {layoutSet, name});
    database.execute(QStringLiteral("insert into layout (sett, navn, versjon, tekst) values (?1, ?2, 1, ?3)"),
                     {layoutSet, name, text});
}

} // namespace host::db
