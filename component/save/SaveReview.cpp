/*
 * Reads and writes the review's tolerance and builds the review a save shows first.
 * Tolerance::parse and text round-trip the stored setting, and exceeded tests one line's
 * difference against its book stock. SaveReview::of walks the sheet once, summing the differences
 * by sign, counting the positions and collecting the lines past the tolerance. SaveReview::text
 * turns that result into the lines the user reads.
 */
#include "component/save/SaveReview.h"

#include "component/common/SubMini.h"
#include "component/sheet/SheetLines.h"

#include <QSet>
#include <algorithm>

namespace component {

using host::Amount;

// A trailing '%' picks a percentage; the rest must parse as a non-negative amount. Example: " 10 %
// " trims to "10 %", loses the '%' and trims to "10", a 10 percent tolerance; "-5" gives none
// rather than off.
std::optional<Tolerance> Tolerance::parse(const QString& text)
{
    QString figure = text.trimmed();
    if (figure.isEmpty() || figure.compare(QLatin1String("av"), Qt::CaseInsensitive) == 0)
        return Tolerance();
    const bool percent = figure.endsWith(QLatin1Char('%'));
    if (percent)
        figure.chop(1);
    const std::optional<Amount> limit = Amount::parse(figure.trimmed());
    if (!limit || *limit < Amount())
        return std::nullopt;
    return percent ? Tolerance::percent(*limit) : Tolerance::units(*limit);
}

QString Tolerance::text() const
{
    switch (m_kind) {
    case Kind::Off: return QString();
    case Kind::Units: return m_limit.toString();
    case Kind::Percent: return m_limit.toString() + QLatin1Char('%');
    }
    return QString();
}

// Sizes are taken in 128 bits, so negating the most negative raw amount and the products in the
// percent test cannot overflow.
bool Tolerance::exceeded(Amount difference, Amount book) const
{
    const __int128 size = difference.raw() < 0 ? -__int128(difference.raw()) : __int128(difference.raw());
    switch (m_kind) {
    case Kind::Off: return false;
    case Kind::Units: return size > m_limit.raw();
    case Kind::Percent: {
        // |difference| / |book| > limit / 100, kept in whole numbers.
        const __int128 base = book.raw() < 0 ? -__int128(book.raw()) : __int128(book.raw());
        // For a difference of 3 against a book of 40 at 10%, this is in effect 300 > 400, so not
        // exceeded; a book of 0 makes the right side 0, so any nonzero difference exceeds.
        return size * 100 * Amount::Scale > __int128(m_limit.raw()) * base;
    }
    }
    return false;
}

// Rows with a blank or zero difference are skipped. The book stock is rebuilt as count less
// difference: count 8 and difference -2 give a book of 10.
SaveReview SaveReview::of(const SheetLines& lines, const Tolerance& tolerance)
{
    SaveReview review;
    review.tolerance = tolerance;
    review.lines = lines.RowCount();
    const SheetLines::Columns& c = lines.col();
    QSet<QString> positions;
    for (int row = 1; row <= lines.RowCount(); ++row) {
        if (lines.cell(row, c.differ).trimmed().isEmpty())
            continue;
        const Amount difference = ToAmount(lines.cell(row, c.differ));
        if (difference == Amount())
            continue;
        const Amount count = ToAmount(lines.cell(row, c.count));
        const Amount book = count - difference;
        // A line without a position key counts as a position of its own under its negated row
        // number; lines sharing a key count once.
        positions.insert(lines.positionKey(row).isEmpty() ? QString::number(-row) : lines.positionKey(row));
        (difference > Amount() ? review.plus : review.minus) += difference;
        if (tolerance.exceeded(difference, book))
            review.overTolerance.push_back({row, lines.cell(row, c.ident), lines.cell(row, c.storage),
                                            lines.cell(row, c.location), book, count, difference});
    }
    review.positionsWithDifference = int(positions.size());
    const auto size = [](Amount a) { return a < Amount() ? -a : a; };
    // Sorted by size, so -7 comes before +5; the stable sort keeps sheet order among equal sizes.
    std::stable_sort(review.overTolerance.begin(), review.overTolerance.end(),
                     [&size](const ReviewLine& a, const ReviewLine& b) { return size(a.difference) > size(b.difference); });
    return review;
}

QStringList SaveReview::text(int shown) const
{
    QStringList text{
        QStringLiteral("Linjer: %1").arg(lines),
        QStringLiteral("Posisjoner med differanse: %1").arg(positionsWithDifference),
        QStringLiteral("Sum positive differanser: %1 (grunnenhet)").arg(plus.toString()),
        QStringLiteral("Sum negative differanser: %1 (grunnenhet)").arg(minus.toString()),
    };
    // With the tolerance off no line can be over it, so the summary stops here.
    if (tolerance.isOff()) {
        text << QStringLiteral("Toleranse: av");
        return text;
    }
    text << QStringLiteral("Toleranse: %1").arg(tolerance.text())
         << QStringLiteral("Linjer over toleransen: %1").arg(overTolerance.size());
    const int listed = std::min(int(overTolerance.size()), shown);
    for (int i = 0; i < listed; ++i) {
        const ReviewLine& l = overTolerance.at(size_t(i));
        text << QStringLiteral("  linje %1: %2 (%3, %4) beholdning %5, telt %6, differanse %7")
                    .arg(l.row)
                    .arg(l.item, l.storage, l.location, l.book.toString(), l.count.toString(), l.difference.toString());
    }
    // With 25 lines over and shown 20, twenty are listed and one line reports the remaining 5.
    if (int(overTolerance.size()) > listed)
        text << QStringLiteral("  ... og %1 til").arg(int(overTolerance.size()) - listed);
    return text;
}

} // namespace component
