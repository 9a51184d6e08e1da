#include "host/db/SqlQuote.h"

namespace host::db {

QString quoteText(const QString& text, int maxLength)
{
    const QString cut = maxLength > 0 ? text.left(maxLength) : text;
    QString quoted;
    quoted.reserve(cut.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : cut) {
        if (c == QLatin1Char('\''))
            quoted += QLatin1String("''");
        else if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control)
            quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

QString numberLiteral(const Amount& value) { return value.toString(QLatin1Char('.')); }

QString numberLiteral(qint64 value) { return QString::number(value); }

QString containsPattern(const QString& typed)
{
    const QChar escape = QLatin1Char('!');
    QString escaped;
    for (const QChar c : typed) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == escape)
            escaped += escape;
        escaped += c;
    }
    return quoteText(QLatin1Char('%') + escaped + QLatin1Char('%')) + QStringLiteral(" escape '") + escape
        + QLatin1Char('\'');
}

} // namespace host::db
