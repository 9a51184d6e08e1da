/*
 * Reads a typed count after removing blanks between digits, refuses values below zero, and builds
 * the refusal message. ReadTypedCount and IsCountBelowZero share readNumber, so a refused text is
 * either unreadable or reported below zero. NotACountMessage picks a given reason first, then the
 * below-zero text, then the example text.
 */
#include "component/common/TypedCount.h"

#include "host/core/NumberFormat.h"

namespace component {

namespace {
std::optional<host::Amount> readNumber(const QString& text)
{
    QString digits = text.trimmed();
    // Same stripping as ParseCount: "1 000" becomes "1000".
    for (int i = digits.size() - 2; i > 0; --i) {
        const QChar c = digits[i];
        const bool blank = c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
        if (blank && digits[i - 1].isDigit() && digits[i + 1].isDigit())
            digits.remove(i, 1);
    }
    return host::Amount::parse(digits);
}
} // namespace

std::optional<host::Amount> ReadTypedCount(const QString& text)
{
    const std::optional<host::Amount> number = readNumber(text);
    // Zero passes; only a value below zero is refused.
    if (number && *number < host::Amount())
        return std::nullopt;
    return number;
}

bool IsCountBelowZero(const QString& text)
{
    const std::optional<host::Amount> number = readNumber(text);
    return number && *number < host::Amount();
}

QString NotACountMessage(const QString& typed, const QString& reason)
{
    // The example uses the current decimal sign, e.g. "2,5" where that sign is a comma.
    const QString example = QStringLiteral("2") + host::NumberFormat::current().decimal + QStringLiteral("5");
    QString text = QStringLiteral("«") + typed.trimmed() + QStringLiteral("» er ikke et gyldig antall. ");
    // A given reason replaces both built-in explanations.
    if (!reason.isEmpty())
        return text + reason;
    if (IsCountBelowZero(typed))
        return text + QStringLiteral("Et antall kan ikke være mindre enn 0.");
    return text + QStringLiteral("Skriv antallet som et tall, for eksempel 12 eller ") + example + QStringLiteral(".");
}

} // namespace component
