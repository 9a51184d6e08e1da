#pragma once
#include "host/core/Amount.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace component {

class SheetLines;

// How far a line's difference may go before a supervisor wants it counted
// again: a number of base units, or a percentage of the book stock. Off
// by default.
class Tolerance {
public:
    enum class Kind { Off, Units, Percent };

    Tolerance() = default;
    static Tolerance units(host::Amount limit) { return Tolerance(Kind::Units, limit); }
    static Tolerance percent(host::Amount limit) { return Tolerance(Kind::Percent, limit); }
    // "5", "2,5", "10%" or "10 %"; empty or "av" is off. None for anything else
    // (a negative figure, a text that is no number).
    static std::optional<Tolerance> parse(const QString& text);

    Kind kind() const { return m_kind; }
    bool isOff() const { return m_kind == Kind::Off; }
    // As parse reads it back: "5", "10%", empty when off.
    QString text() const;
    // True when the difference goes past the limit; against a book stock of
    // 0 every difference goes past a percentage.
    bool exceeded(host::Amount difference, host::Amount book) const;

private:
    Tolerance(Kind kind, host::Amount limit) : m_kind(kind), m_limit(limit) {}
    Kind m_kind = Kind::Off;
    host::Amount m_limit;
};

// A line of the review whose difference goes past the tolerance.
struct ReviewLine {
    int row = 0;
    QString item;
    QString storage;
    QString location;
    host::Amount book;
    host::Amount count;
    host::Amount difference;
};

// What a save is about to post, for a supervisor to look at first: every
// figure in base units, from the difference each line shows (count less
// the book stock it was compared with).
struct SaveReview {
    int lines = 0;
    int positionsWithDifference = 0;
    host::Amount plus;
    host::Amount minus;
    Tolerance tolerance;
    // Largest difference first (by size, either sign); rows in sheet order on a tie.
    std::vector<ReviewLine> overTolerance;

    static SaveReview of(const SheetLines& lines, const Tolerance& tolerance);
    bool hasDifferences() const { return positionsWithDifference > 0; }
    // The review as the user reads it, one line of text each; at most
    // `shown` lines over the tolerance listed.
    QStringList text(int shown = 20) const;
};

} // namespace component
