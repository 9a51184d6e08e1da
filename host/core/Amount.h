#pragma once
#include "host/core/Error.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace host {

// The host's four-decimal fixed-point quantity: an integer count of
// ten-thousandths. Quantities never pass through floating point.
class Amount {
public:
    static constexpr int64_t Scale = 10000;
    // The number of the error a result past the range raises: the host's
    // run-time error for an overflow, so a caller can tell it from others.
    static constexpr int OverflowError = 6;

    constexpr Amount() = default;
    static constexpr Amount fromUnits(int64_t units) { return Amount(units * Scale); }
    static constexpr Amount fromRaw(int64_t raw) { return Amount(raw); }
    // Rounds to the nearest ten-thousandth (database REAL sums, for one);
    // 0 for a value that is no number or past the range.
    static Amount fromDouble(double value);
    static bool fitsRange(double value);

    // Text in the given decimal separator, or the system's; also accepts '.'
    // when the separator is ','. Empty for anything that is not a number.
    static std::optional<Amount> parse(const QString& text);
    static std::optional<Amount> parse(const QString& text, QChar decimal);
    // Any value (text, integer, double, Amount); empty when not a number.
    static std::optional<Amount> fromVariant(const QVariant& value);

    constexpr int64_t raw() const { return m_raw; }
    int64_t truncated() const { return m_raw / Scale; }
    double toDouble() const { return double(m_raw) / Scale; }
    bool isWhole() const { return m_raw % Scale == 0; }

    // Shortest text: "12", "12,5", "-0,0001" in the system's separator.
    QString toString() const;
    QString toString(QChar decimal) const;

    constexpr auto operator<=>(const Amount&) const = default;
    // Sums, differences and products past the range raise host::Error
    // rather than wrap around: a typed 922337203685476 less a negative
    // book stock must not post a negative difference.
    constexpr Amount operator+(Amount o) const { return Amount(checkedRaw(__int128(m_raw) + o.m_raw)); }
    constexpr Amount operator-(Amount o) const { return Amount(checkedRaw(__int128(m_raw) - o.m_raw)); }
    constexpr Amount operator-() const { return Amount(checkedRaw(-__int128(m_raw))); }
    Amount& operator+=(Amount o) { return *this = *this + o; }
    Amount& operator-=(Amount o) { return *this = *this - o; }
    // Products and quotients round half away from zero to four decimals.
    Amount operator*(Amount o) const;
    Amount operator/(Amount o) const; // division by zero gives 0

private:
    explicit constexpr Amount(int64_t raw) : m_raw(raw) {}
    static constexpr int64_t checkedRaw(__int128 raw)
    {
        if (raw > INT64_MAX || raw < -INT64_MAX)
            outOfRange();
        return int64_t(raw);
    }
    [[noreturn]] static void outOfRange()
    {
        throw Error(OverflowError, QStringLiteral("Tallet blir for stort (største tall er 922337203685477,5807)"));
    }
    int64_t m_raw = 0;
};

} // namespace host

Q_DECLARE_METATYPE(host::Amount)
