/*
 * Builds host-dialect literals from outside values: quoted texts, locale-free numbers and escaped
 * patterns for "like".
 */
#include "host/db/SqlQuote.h"

#include <algorithm>

namespace host::db {

namespace {
// Tab is kept; every other Unicode control character is dropped, including newline and carriage
// return.
bool isDropped(QChar c) { return c != QLatin1Char('\t') && c.category() == QChar::Other_Control; }
} // namespace

QString quoteText(const QString& text, int maxLength)
{
    // The cut comes before escaping, so maxLength counts the text's own characters, not the added
    // quotes.
    const QString cut = maxLength > 0 ? text.left(maxLength) : text;
    QString quoted;
    quoted.reserve(cut.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : cut) {
        if (c == QLatin1Char('\''))
            quoted += QLatin1String("''");
        else if (!isDropped(c))
            quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

bool quotesWhole(const QString& text) { return std::none_of(text.begin(), text.end(), isDropped); }

QString numberLiteral(const Amount& value) { return value.toString(QLatin1Char('.')); }

QString numberLiteral(qint64 value) { return QString::number(value); }

QString containsPattern(const QString& typed)
{
    const QChar escape = QLatin1Char('!');
    QString escaped;
    for (const QChar c : typed) {
        // The escape character is escaped as well, so a typed ! becomes !! and matches only
        // itself.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == escape)
            escaped += escape;
        escaped += c;
    }
    return quoteText(QLatin1Char('%') + escaped + QLatin1Char('%')) + QStringLiteral(" escape '") + escape
        + QLatin1Char('\'');
}

} // namespace host::db
