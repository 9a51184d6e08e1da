/*
 * Registers the sql command, which runs one statement through a company session and prints either
 * the changed-row count or the selected rows as TSV.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "host/core/Error.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"

#include <QTextStream>

namespace {

// A value in a TSV cell: tabs, line breaks and backslashes escaped.
QString tsvCell(const QString& text)
{
    QString cell;
    cell.reserve(text.size());
    // Backslash is doubled too, so every escape reads back one way: a tab becomes backslash-t,
    // while a real backslash followed by t becomes two backslashes and a t.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t': cell += QLatin1String("\\t"); break;
        case '\n': cell += QLatin1String("\\n"); break;
        case '\r': cell += QLatin1String("\\r"); break;
        case '\\': cell += QLatin1String("\\\\"); break;
        default: cell += c;
        }
    }
    return cell;
}

// Judged by the first space-separated word: insert, update and delete go to execute, unless the
// text contains output anywhere, in which case they go through select so their returned rows are
// printed; every other statement is selected.
bool changesRows(const QString& sql)
{
    const QString first = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    return (first == QLatin1String("insert") || first == QLatin1String("update") || first == QLatin1String("delete"))
        && !sql.contains(QLatin1String("output"), Qt::CaseInsensitive);
}

// Runs one host-dialect statement through the session, as the component
// does, and prints the rows as TSV under a line of field names.
int runSql(const app::Arguments& args)
{
    const QString sql = args.positional(0);
    if (sql.trimmed().isEmpty())
        throw app::UsageError(QStringLiteral("sql trenger en setning, f.eks. storagecount sql \"select navn from c..lager\""));
    const std::unique_ptr<host::Session> session = app::openSession(args.company(), args.user());
    host::Session& us = *session;
    QTextStream out(stdout);
    if (changesRows(sql)) {
        // The execute result is printed as the number of rows changed, with no TSV.
        out << us.db().execute(sql) << " rader endret" << Qt::endl;
        return 0;
    }
    const host::db::Rows rows = us.db().select(sql);
    QStringList header;
    for (const QString& name : rows.columns)
        header << tsvCell(name);
    out << header.join(QLatin1Char('\t')) << '\n';
    for (const QVariantList& row : rows.rows) {
        QStringList cells;
        for (const QVariant& value : row)
            cells << tsvCell(host::db::valueText(value, us.Textdateformat()));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    out.flush();
    return 0;
}

const app::CommandRegistrar sqlCommand({
    QStringLiteral("sql"),
    QStringLiteral("Kjører én setning i vertens SQL gjennom sesjonen, skriver radene som TSV"),
    {app::dbOption(), app::userOption()},
    {},
    {{QStringLiteral("SETNING"), QStringLiteral("setningen, f.eks. \"select navn from c..lager\"")}},
    runSql,
});

} // namespace
