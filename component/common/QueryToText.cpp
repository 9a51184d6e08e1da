/*
 * Runs a statement into a named result set and reads it back as separated text, with the field
 * names on top when asked. The set is closed on the normal path and on a failing read.
 */
#include "component/common/QueryToText.h"

#include "host/session/Session.h"
#include "host/text/TextTable.h"

namespace component {

namespace {
QString readRows(host::SessionDb& db, const QString& name, bool withFieldNames)
{
    host::text::TextTable table;
    // The table's own separators, so the text loads straight back into a TextTable.
    QString text = db.getString(name, QString(QChar(table.ColSeparator())), QString(QChar(table.RowSeparator())));
    QStringList names;
    // When the field list cannot be read, the rows come back without a name row.
    if (withFieldNames && db.fieldsInRS(name, names)) {
        table.SetText(text);
        // The new row 1 pushes every data row down by one.
        table.InsertRow(1);
        for (int c = 0; c < names.size(); ++c)
            table.SetTextArray(c + 1, 1, names.at(c));
        text = table.Text();
    }
    return text;
}
} // namespace

QString QueryToText(host::Session& us, const QString& sql, const QString& name, bool withFieldNames)
{
    host::SessionDb& db = us.db();
    // A failed statement returns before any closeRS call.
    if (!db.runSql(sql, name))
        return QString();
    QString text;
    try {
        text = readRows(db, name, withFieldNames);
    } catch (...) {
        // The result set does not stay open behind a failed read.
        try {
            // An error while closing is swallowed, so the read's own exception is the one
            // rethrown.
            db.closeRS(name);
        } catch (...) {
        }
        throw;
    }
    db.closeRS(name);
    return text;
}

} // namespace component
