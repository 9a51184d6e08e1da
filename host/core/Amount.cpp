/*
 * Implements Amount's parsing, formatting and rounding arithmetic on the raw count of
 * ten-thousandths, with 128-bit intermediates so that no product or quotient overflows before
 * checkedRaw tests the range.
 */
#include "host/core/Amount.h"

#include "host/core/NumberFormat.h"

#include <cmath>
#include <limits>

namespace host {

namespace {
// The largest whole part a parsed or integer value may have, 922337203685476, one below what fits
// in the raw range.
constexpr int64_t MaxUnits = std::numeric_limits<int64_t>::max() / Amount::Scale - 1;

// Divides rounding half away from zero: 15/10 gives 2 and -15/10 gives -2, since twice the
// remainder reaches the divisor.
__int128 roundedQuotient(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}
} // namespace

// 9.2e18 stays just under the largest raw value, so the llround below cannot overflow.
bool Amount::fitsRange(double value) { return std::isfinite(value) && std::fabs(value * Scale) < 9.2e18; }

Amount Amount::fromDouble(double value)
{
    // Past the range there is no figure to give, as for a value that is no number.
    if (!fitsRange(value))
        return Amount();
    return Amount(int64_t(std::llround(value * Scale)));
}

std::optional<Amount> Amount::parse(const QString& text) { return parse(text, NumberFormat::current().decimal); }

std::optional<Amount> Amount::parse(const QString& input, QChar decimal)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t units = 0;
    int64_t fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            const int d = c.unicode() - '0';
            if (!inFraction) {
                if (units > MaxUnits / 10)
                    return std::nullopt;
                units = units * 10 + d;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == 4) {
                roundUp = d >= 5;
                ++fractionDigits;
            }
        } else if (!inFraction && (c == decimal || (decimal == QLatin1Char(',') && c == QLatin1Char('.')))) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    for (int k = std::min(fractionDigits, 4); k < 4; ++k)
        fraction *= 10;
    // The digits stop at MaxUnits / 10 * 10 + 9, a little past the range.
    const __int128 raw = __int128(units) * Scale + fraction + (roundUp ? 1 : 0);
    if (raw > std::numeric_limits<int64_t>::max())
        return std::nullopt;
    return Amount(int64_t(negative ? -raw : raw));
}

std::optional<Amount> Amount::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.canConvert<Amount>() && value.metaType() == QMetaType::fromType<Amount>())
        return value.value<Amount>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: {
        const qlonglong v = value.toLongLong();
        // An integer whose whole part lies beyond MaxUnits either way is no number rather than a
        // wrapped one.
        if (v > MaxUnits || v < -MaxUnits)
            return std::nullopt;
        return fromUnits(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        if (!fitsRange(value.toDouble()))
            return std::nullopt;
        return fromDouble(value.toDouble());
    case QMetaType::Bool:
        return fromUnits(value.toBool() ? -1 : 0);
    default:
        return parse(value.toString());
    }
}

QString Amount::toString() const { return toString(NumberFormat::current().decimal); }

QString Amount::toString(QChar decimal) const
{
    const bool negative = m_raw < 0;
    // The magnitude is taken as -(m_raw + 1) plus one, so the most negative int64 is never
    // negated.
    const uint64_t absRaw = negative ? uint64_t(-(m_raw + 1)) + 1 : uint64_t(m_raw);
    QString text = QString::number(absRaw / Scale);
    uint64_t fraction = absRaw % Scale;
    if (fraction != 0) {
        // The fraction is padded to four digits and then stripped of trailing zeros: raw 125000
        // gives "12,5", raw -1 gives "-0,0001".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += decimal + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Amount Amount::operator*(Amount o) const
{
    // The raws multiply and the product is scaled back: 1.5 times 2.5 is 15000 times 25000 over
    // 10000, raw 37500, that is 3.75.
    return Amount(checkedRaw(roundedQuotient(__int128(m_raw) * o.m_raw, Scale)));
}

Amount Amount::operator/(Amount o) const
{
    if (o.m_raw == 0)
        return Amount();
    // The dividend is scaled up first to keep four decimals: 1 over 3 is 10000 times 10000 over
    // 30000, rounded to raw 3333.
    return Amount(checkedRaw(roundedQuotient(__int128(m_raw) * Scale, o.m_raw)));
}

} // namespace host
