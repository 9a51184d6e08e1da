/*
 * Helpers for name-keyed TextTable look-ups, message texts, tolerant conversions, field splitting
 * and a file check. Each look-up finds the column by its name, then the row by key, and stops with
 * an empty text or 0 at the first miss. The message functions build on LookupValue over the "name"
 * and "label" columns.
 */
#include "component/common/SubMini.h"

#include "component/common/DateFormat.h"
#include "host/text/TextTable.h"

#include <QFileInfo>
#include <limits>

namespace component {

namespace {
// Replaces the two-character escape "\n" in stored texts.
const QString CarriageReturn(QChar(13));

QString withLineBreaks(QString text) { return text.replace(QLatin1String("\\n"), CarriageReturn); }
} // namespace

QString LookupValue(const QString& keyColumn, const QString& key, const QString& valueColumn, const TextTable& table)
{
    const int keyCol = table.FindColumn(keyColumn, 1, 1);
    if (keyCol == 0)
        return QString();
    const int row = table.FindRow(key, 1, keyCol);
    if (row == 0)
        return QString();
    // The value column is sought only once the key row is found.
    const int valueCol = table.FindColumn(valueColumn, 1, 1);
    if (valueCol == 0)
        return QString();
    return table.TextArray(valueCol, row);
}

int FindKeyRow(const QString& keyColumn, const QString& key, const TextTable& table)
{
    const int keyCol = table.FindColumn(keyColumn, 1, 1);
    return keyCol == 0 ? 0 : table.FindRow(key, 1, keyCol);
}

QString GetColumnValue(const QString& column, int row, const TextTable& table)
{
    const int col = table.FindColumn(column, 1, 1);
    return col == 0 ? QString() : table.TextArray(col, row);
}

QString GetMessage(const QString& key, const TextTable& messages)
{
    const QString text = LookupValue(QStringLiteral("name"), key, QStringLiteral("label"), messages);
    // An empty result stays empty, which lets GetMessageOr fall back to its default.
    return text.isEmpty() ? text : withLineBreaks(text);
}

QString GetMessageOr(const TextTable& messages, const QString& key, const QString& defaultText, const QString& p1,
                     const QString& p2)
{
    QString text = GetMessage(key, messages);
    if (text.isEmpty())
        text = withLineBreaks(defaultText);
    // An empty p1 leaves "%1" in the text as it is.
    if (!p1.isEmpty())
        text.replace(QLatin1String("%1"), p1);
    if (!p2.isEmpty())
        text.replace(QLatin1String("%2"), p2);
    return text;
}

// A value that does not read as an Amount gives a default-constructed one.
host::Amount ToAmount(const QVariant& value) { return host::Amount::fromVariant(value).value_or(host::Amount()); }

qint32 ToLong(const QVariant& value)
{
    const auto amount = host::Amount::fromVariant(value);
    if (!amount)
        return 0;
    // Halves go to the even neighbour, as the host's integer conversion does.
    const int64_t raw = amount->raw();
    // Division truncates toward zero, so rest has the sign of raw. Traced: 2.5 gives 2, 3.5 gives
    // 4, -2.5 gives -2, -3.5 gives -4.
    int64_t whole = raw / host::Amount::Scale;
    const int64_t rest = raw % host::Amount::Scale;
    const int64_t half = host::Amount::Scale / 2;
    if (rest > half || (rest == half && whole % 2 != 0))
        ++whole;
    else if (rest < -half || (rest == -half && whole % 2 != 0))
        --whole;
    // Out of range gives 0, not the nearest limit.
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(whole);
}

std::optional<host::Amount> ParseCount(const QString& text)
{
    QString digits = text.trimmed();
    // Walks from the end so removals do not shift unvisited characters; the first and last
    // characters are never removed. "1 2 3" becomes "1 23", then "123".
    for (qsizetype i = digits.size() - 2; i > 0; --i) {
        const QChar c = digits[i];
        const bool blank = c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
        if (blank && digits[i - 1].isDigit() && digits[i + 1].isDigit())
            digits.remove(i, 1);
    }
    return host::Amount::parse(digits);
}

QDateTime ToDateOr(const QVariant& value, const QVariant& fallback)
{
    // Year 0: a date text must carry its year here.
    if (auto date = readDate(value, DateOrder::Dmy, 0))
        return *date;
    if (auto date = readDate(fallback, DateOrder::Dmy, 0))
        return *date;
    return QDateTime();
}

QString GetField(const QString& text, const QString& defaultValue, int n, const QString& separator)
{
    // An empty separator makes the whole text field 1.
    const QStringList fields = separator.isEmpty() ? QStringList{text} : text.split(separator);
    if (n < 1)
        return defaultValue;
    // GetField("a,,c", "x", 2, ",") gives "x", and so does n = 4.
    if (n > fields.size() || fields.at(n - 1).isEmpty())
        return defaultValue;
    return fields.at(n - 1);
}

bool FileExists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    // A path must exist and also yield a valid modification time.
    return info.exists() && info.lastModified().isValid();
}

} // namespace component
