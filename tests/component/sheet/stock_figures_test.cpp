/*
 * Tests how p_FillStockFigures fills a line's book figures, position id and difference from the
 * company's positions, and how p_GetConversionFactor reads a line's factor cell. Lines are put in
 * through putLine with item, storage, location and count, and cells are read back as text, with
 * amounts compared in Amount's text form through units. The difference is the count minus (inn
 * minus out), so reserved stock does not enter it.
 */
#include "tests/fixtures/CountSheetFixture.h"

#include "host/core/Amount.h"

namespace {

using host::Amount;

// Formats n whole units the way the sheet writes amounts into its cells.
QString units(qint64 n) { return Amount::fromUnits(n).toString(); }

class StockFigures : public fixtures::CountSheetTest {
protected:
    void SetUp() override { open(); }
    void line(int row, const QString& item, const QString& storage, const QString& location, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, item}, {c.storage_id, storage}, {c.location_id, location}, {c.count, count}});
    }
    QString at(int row, int col) { return lines().cell(row, col); }
};

TEST_F(StockFigures, APositionGivesItsFiguresItsIdAndTheDifference)
{
    const auto& c = cols();
    line(1, "1001", "1", "1", "70");
    sheet().p_FillStockFigures(1, false);
    const auto row = company.select("select inn, ut, reservert from c..varelager where id = 1").rows.front();
    EXPECT_EQ(at(1, c.inn), Amount::fromVariant(row.at(0))->toString());
    EXPECT_EQ(at(1, c.out), Amount::fromVariant(row.at(1))->toString());
    // Reserved stock is filled in as well, even though it does not enter the difference.
    EXPECT_EQ(at(1, c.reserved), units(5));
    // Column 1 receives the id of the position found, here 1.
    EXPECT_EQ(at(1, 1), "1");
    // Position 1 holds inn 124 and out 52, so a book stock of 72 and a count of 70 give -2.
    EXPECT_EQ(at(1, c.differ), units(70 - 72));
}

TEST_F(StockFigures, AnUncountedLineHasNoDifference)
{
    const auto& c = cols();
    line(1, "1001", "2", "4", "");
    // A stale difference is planted to show that an uncounted line has it cleared.
    lines().setCell(1, c.differ, "5");
    sheet().p_FillStockFigures(1, true);
    // Storage 2 at location 4 is an existing position, id 2, which is found even without a count.
    EXPECT_EQ(at(1, 1), "2");
    EXPECT_EQ(at(1, c.differ), "");
}

TEST_F(StockFigures, APositionThatDoesNotExistIsMarkedForTheSaveToCreate)
{
    const auto& c = cols();
    line(1, "1002", "2", "4", "3");
    sheet().p_FillStockFigures(1, true);
    EXPECT_EQ(at(1, c.inn), units(0));
    EXPECT_EQ(at(1, c.out), units(0));
    // -1 marks a position the save has to create; its figures are zero, so the difference equals
    // the count of 3.
    EXPECT_EQ(at(1, 1), "-1");
    EXPECT_EQ(at(1, c.differ), units(3));
}

TEST_F(StockFigures, AHistoricCountComparesWithTheBookStockOfItsMoment)
{
    const auto& c = cols();
    sheet().txtDate.setText("01.03.2024");
    // Leaving the date field confirms the typed date, which makes the count historic.
    sheet().txtDate_LostFocus();
    line(1, "1001", "1", "1", "60");
    sheet().p_FillStockFigures(1, true);
    // The book stock at 01.03.2024 is 70, so a count of 60 gives -10.
    EXPECT_EQ(at(1, c.differ), units(60 - 70));
}

TEST_F(StockFigures, TheConversionFactorReadsZeroAndEmptyAsOne)
{
    open(fixtures::SheetLayouts::Host);
    const int factor = cols().UnitConversionFactor;
    const struct {
        QString stored;
        Amount expected;
    } cases[] = {
        {"12", Amount::fromUnits(12)},
        {"0", Amount::fromUnits(1)},
        {"", Amount::fromUnits(1)},
        {"x", Amount::fromUnits(1)},
    };
    // Zero, empty and non-numeric text all give a factor of one; only a real number is taken as it
    // stands.
    for (const auto& k : cases) {
        lines().setCell(1, factor, k.stored);
        EXPECT_EQ(sheet().p_GetConversionFactor(1), k.expected) << k.stored.toStdString();
    }
}

} // namespace
