/*
 * Checks how the zero-count sheet turns a choice into data: which stock positions a period offers
 * for counting, which book amounts they carry, how the row limit relates to the total, and which
 * choices are refused. Each test builds a choice through the fixture's choice helper. It passes
 * that choice to p_BuildZeroCountData or p_ZeroCountStatement and reads the result back through
 * positions and cell. Each test starts from the fixture's positions and count lines, and countLine
 * or addPositions add to them before the build.
 */
#include "tests/component/zerocount/ZeroCountFixture.h"

#include "component/common/SubMini.h"
#include "component/zerocount/ZeroCount.h"
#include "host/core/Amount.h"
#include "host/core/Error.h"

namespace {

using component::ZeroCountChoice;
using component::ZeroCountData;
using host::Amount;

// Formats a whole number of units the way Amount writes it, so expected cells compare as text;
// units(24) gives the inn cell of position 3.
QString units(int n) { return Amount::fromUnits(n).toString(); }

class ZeroCountQuery : public zerocounttest::ZeroCountTest {};

// Position 1 has a count line for 01.04.2024 08:00; position 4 gets one for
// 10.04.2024 00:00:00. The period includes both its ends.
TEST_F(ZeroCountQuery, APositionWithACountLineInsideThePeriodIsLeftOut)
{
    // A second count line, on position 4, lets the cases move the period ends across it and across
    // position 1's line.
    countLine(4, "10.04.2024 00:00:00");
    struct Case {
        const char* from;
        const char* to;
        bool endOfDay;
        QList<qint32> expected;
    };
    // When endOfDay is false the period ends at 00:00:00 of the to date, so in the third case the
    // 10.04 midnight line still falls inside. In the fourth case the period ends on 09.04, which
    // brings position 4 back.
    const Case cases[] = {
        {"01.04.2024", "06.05.2024", true, {3, 7}},      // both count lines inside
        {"02.04.2024", "06.05.2024", true, {1, 3, 7}},   // position 1's line is before the from date
        {"02.04.2024", "10.04.2024", false, {1, 3, 7}},  // position 4's line is exactly at the period end
        {"02.04.2024", "09.04.2024", true, {1, 3, 4, 7}}, // ... and after this one
    };
    for (const Case& c : cases) {
        const ZeroCountData data = sheet().p_BuildZeroCountData(choice(c.from, c.to, {1}, c.endOfDay));
        EXPECT_EQ(positions(data), c.expected) << c.from << " - " << c.to;
        // These few rows stay below the row limit, so the total equals the row count and every row
        // is fetched.
        EXPECT_EQ(data.total, c.expected.size());
        EXPECT_TRUE(data.IsAllRowsFetched());
    }
}

TEST_F(ZeroCountQuery, TodaysCountTakesTheBooksAndAPastCountTheMovementsUpToThePeriodEnd)
{
    struct Case {
        const char* to;
        int amount1; // position 1
        int amount3; // position 3
    };
    // Position 1: +100, -30, -20 (a line without transdato, dated 15.03), the
    // count -2 on 01.04, +24 on 02.05 -> 72 in the books. Position 3: +24 on
    // 15.02, -30 on 16.02 -> -6.
    const Case cases[] = {{"06.05.2024", 72, -6}, {"01.05.2024", 48, -6}, {"15.02.2024", 70, 24}, {"20.03.2024", 50, -6}};
    // Worked for 01.05.2024: position 1 has 100 − 30 − 20 − 2 = 48, because the +24 of 02.05 comes
    // after. For 15.02 only position 3's +24 is booked, so it shows 24.
    for (const Case& c : cases) {
        // A period of the count date alone: the count of 01.04 lies outside it.
        const ZeroCountData data = sheet().p_BuildZeroCountData(choice(c.to, c.to, {1}));
        ASSERT_EQ(data.rows.RowCount(), 4) << c.to;
        for (int row = 1; row <= 4; ++row) {
            const QString id = cell(data, row, "id");
            // Only positions 1 and 3 have worked figures; any other id gets -1 and is skipped.
            const int expected = id == "1" ? c.amount1 : id == "3" ? c.amount3 : -1;
            if (expected == -1)
                continue;
            EXPECT_EQ(component::ToAmount(cell(data, row, "amount")), Amount::fromUnits(expected)) << c.to << " " << id.toStdString();
            // With a count of 0, differ is the book amount negated.
            EXPECT_EQ(component::ToAmount(cell(data, row, "differ")), Amount::fromUnits(-expected)) << c.to << " " << id.toStdString();
            EXPECT_EQ(cell(data, row, "count"), "0");
        }
    }
}

TEST_F(ZeroCountQuery, EveryLineIsShapedLikeTheSheetsLines)
{
    ZeroCountChoice c = choice("02.04.2024", "06.05.2024", {1});
    // Location 2 leaves position 3 alone, so every column of that single row can be compared.
    c.locations = {2};
    const ZeroCountData data = sheet().p_BuildZeroCountData(c);
    ASSERT_EQ(data.rows.RowCount(), 1);
    const QList<std::pair<const char*, QString>> expected = {
        {"id", "3"},          {"ident", "1002"},       {"itemname", "Melk lett 1 l"}, {"storage_id", "1"},
        {"storage", "Hovedlager"}, {"location_id", "2"}, {"location", "A-02"},         {"unit", "KRT"},
        {"inn", units(24)},   {"out", units(30)},      {"count", "0"},
        {"UnitConversionFactor", units(12)},
    };
    for (const auto& [key, text] : expected)
        EXPECT_EQ(cell(data, 1, key), text) << key;
}

TEST_F(ZeroCountQuery, ExcludingZeroLeavesOutTheEmptyPositionsButNotFromTheTotal)
{
    ZeroCountChoice c = choice("02.04.2024", "06.05.2024", {1});
    c.excludeZero = true;
    const ZeroCountData data = sheet().p_BuildZeroCountData(c);
    EXPECT_EQ(positions(data), QList<qint32>({1, 3, 4})); // position 7 holds 0
    // The count query of the same statement still gives 4, so excludeZero narrows the rows while
    // the total keeps position 7.
    EXPECT_EQ(company.scalar(sheet().p_ZeroCountStatement(c).count).toInt(), 4);
}

TEST_F(ZeroCountQuery, ExactlyTheLimitIsCountedAndAllFetched)
{
    // Storage 3 already holds position 5, so RowLimit − 1 more positions fill exactly RowLimit
    // rows.
    addPositions(component::ZeroCountStatement::RowLimit - 1); // with position 5: the limit
    const ZeroCountData data = sheet().p_BuildZeroCountData(choice("02.04.2024", "06.05.2024", {3}));
    EXPECT_EQ(data.rows.RowCount(), component::ZeroCountStatement::RowLimit);
    EXPECT_EQ(data.total, component::ZeroCountStatement::RowLimit);
    EXPECT_TRUE(data.IsAllRowsFetched());

    // One position over: the rows stay capped at RowLimit while the total reaches RowLimit + 1, so
    // not all rows count as fetched.
    addPositions(1);
    const ZeroCountData more = sheet().p_BuildZeroCountData(choice("02.04.2024", "06.05.2024", {3}));
    EXPECT_EQ(more.rows.RowCount(), component::ZeroCountStatement::RowLimit);
    EXPECT_EQ(more.total, component::ZeroCountStatement::RowLimit + 1);
    EXPECT_FALSE(more.IsAllRowsFetched());
}

TEST_F(ZeroCountQuery, TheUndefinedStorageIsChosenById0)
{
    // Storage id 0 selects positions without a storage; here that is position 6 alone, and its
    // storage cell is empty.
    const ZeroCountData data = sheet().p_BuildZeroCountData(choice("02.04.2024", "06.05.2024", {0}));
    EXPECT_EQ(positions(data), QList<qint32>({6}));
    EXPECT_EQ(cell(data, 1, "storage"), "");
    EXPECT_EQ(component::ToAmount(cell(data, 1, "amount")), Amount::fromUnits(12));
}

TEST_F(ZeroCountQuery, ChoicesThatGiveNoStatementAreRefused)
{
    struct Case {
        ZeroCountChoice choice;
        const char* refusal;
    };
    // Each refusal is a host::Error numbered 800 with the given text. A to date with trailing text
    // is refused as an invalid date rather than placed in the statement.
    const Case cases[] = {
        {choice("02.04.2024", "06.05.2024", {}), "Ingen lager er valgt. Du må minst velge ett lager"},
        {choice("31.02.2024", "06.05.2024", {1}), "Ugyldig dato for nulltellingen: 31.02.2024"},
        {choice("02.04.2024", "06.05.2024' or 1=1 --", {1}),
         "Ugyldig dato for nulltellingen: 06.05.2024' or 1=1 --"},
    };
    for (const Case& c : cases) {
        try {
            sheet().p_BuildZeroCountData(c.choice);
            ADD_FAILURE() << "not refused: " << c.refusal;
        } catch (const host::Error& e) {
            EXPECT_EQ(e.number(), 800);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.refusal));
        }
    }
}

TEST_F(ZeroCountQuery, DatesAreTakenInTheHostsOrderAndIdsAsNumbers)
{
    // "2.4" is completed to 02.04.2024 in the host's day-month order, and "6-5-2024" reads as 6
    // May. The end of the period gets 23:59:59.
    ZeroCountChoice c = choice("2.4", "6-5-2024", {1, 3});
    c.locations = {2, 0};
    const component::ZeroCountStatement statement = sheet().p_ZeroCountStatement(c);
    EXPECT_TRUE(statement.select.contains("ll.transdato >= cast('02.04.2024 00:00:00' as datetime)"));
    EXPECT_TRUE(statement.select.contains("ll.transdato <= cast('06.05.2024 23:59:59' as datetime)"));
    // Storage and location ids appear as bare number lists, and location 0 is kept.
    EXPECT_TRUE(statement.select.contains("vl.lager in (1,3) and vl.LokasjonID in (2,0)"));
    EXPECT_EQ(positions(sheet().p_BuildZeroCountData(c)), QList<qint32>({3, 5}));
}

} // namespace
