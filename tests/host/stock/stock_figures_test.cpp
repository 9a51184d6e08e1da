/*
 * Checks the stock figures that storageC reads from the fixture company: book stock of a position
 * at a given moment, the in, out and reserved totals of a position, and the id of the position
 * matching an item, storage and location. Book stock is the sum of a position's lines up to and
 * including a moment given as text in several date formats, and text that is no moment is refused
 * with host::Error. Positions are found by item, storage and location, where 0 and NULL both mean
 * none and the highest id wins among duplicates. Item numbers are compared as text, with trailing
 * blanks ignored.
 */
#include "host/core/Error.h"
#include "host/stock/storageC.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

using host::Amount;
using host::qf_lager::storageC;

namespace {

// Each test gets its own storageC, created by its registered name on the fixture's session us().
class StockFigures : public fixtures::CompanyTest {
protected:
    std::unique_ptr<storageC> stock = us().create<storageC>(QStringLiteral("qf_lager.storageC"));
};

// Positions, storages, locations and counts are all passed as Amount, so whole numbers are wrapped
// here.
Amount units(qint64 n) { return Amount::fromUnits(n); }

TEST_F(StockFigures, BookStockAtAMomentSumsTheLinesUpToIt)
{
    // Position 1: +100 on 10.01 10:00, -30 on 01.02 12:00, -20 with only a dato
    // of 15.03 09:00, a count for 01.04 08:00 registered 03.04 (-2), +24 on 02.05 16:30.
    struct Case {
        const char* moment;
        // Book stock of position 1 at that moment; all lines up to the last moment give 100 - 30 -
        // 20 - 2 + 24 = 72.
        qint64 expected;
    } cases[] = {
        {"09.01.2024 23:59:59", 0},
        {"10.01.2024 09:59:59", 0},
        {"10.01.2024 10:00:00", 100},  // a line at the moment itself counts
        {"01.02.2024 11:59:59", 100},
        {"01.02.2024 12:00", 70},
        {"15.03.2024 08:59:59", 70},
        {"15.03.2024 09:00:00", 50},   // no transdato: its dato decides
        {"01.04.2024 07:59:59", 50},
        {"01.04.2024 08:00:00", 48},   // the count line counts from the moment counted for,
        {"02.04.2024 12:00:00", 48},   // not from when it was registered
        {"02.05.2024", 48},            // a date alone is the start of that day
        {"02/05/2024 16:30:00", 72},   // the database date-time text of a save
        {"2024-05-06 14:05:09", 72},
        {"06.05.2024 23:59:00", 72},
    };
    // The moment text is passed as it stands, so each case also checks that its format is parsed.
    for (const Case& c : cases)
        EXPECT_EQ(stock->GetCalculatedStorage(units(1), QString::fromLatin1(c.moment)), units(c.expected)) << c.moment;
}

// For positions 1 to 7, the book stock at a moment after every line must match inn minus ut on the
// position row, and the fixture's sum of movements must match it too.
TEST_F(StockFigures, BookStockNowEqualsInMinusOutOnEveryPosition)
{
    for (qint32 position = 1; position <= 7; ++position) {
        EXPECT_EQ(stock->GetCalculatedStorage(units(position), QStringLiteral("06.05.2024 14:05:09")),
                  company.innMinusUt(position))
            << position;
        EXPECT_EQ(company.movementSum(position), company.innMinusUt(position)) << position;
    }
}

TEST_F(StockFigures, BookStockRefusesWhatIsNoMoment)
{
    // Empty text, an impossible day, words and a month of 13 are all refused rather than read as
    // some nearby moment.
    for (const char* moment : {"", "31.02.2024", "i går", "01.13.2024 10:00"})
        EXPECT_THROW(stock->GetCalculatedStorage(units(1), QString::fromUtf8(moment)), host::Error) << moment;
    // A position given as a raw Amount rather than whole units is refused.
    EXPECT_THROW(stock->GetCalculatedStorage(Amount::fromRaw(15000), QStringLiteral("01.04.2024")), host::Error);
    // An unknown position is not an error: its book stock is a zero Amount.
    EXPECT_EQ(stock->GetCalculatedStorage(units(999), QStringLiteral("01.04.2024")), Amount());
}

TEST_F(StockFigures, ItemCountAndPositionIdByItemStorageAndLocation)
{
    struct Case {
        const char* item;
        int storage, location;
        qint32 position;
        qint64 in, out, reserved;
    } cases[] = {
        {"1001", 1, 1, 1, 124, 52, 5},
        {"1001", 2, 4, 2, 10, 3, 0},
        {"1002", 1, 2, 3, 24, 30, 0},
        {"2001", 3, 0, 5, 0, 0, 0},   // storage without locations
        {"1002", 0, 0, 6, 12, 0, 0},  // no storage at all
        {"1001", 1, 2, 0, 0, 0, 0},   // no such position
        {"1001", 9, 1, 0, 0, 0, 0},
        {"9999", 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Preset to -1, so a case where the method left its out-parameters untouched would fail;
        // the cases with no match expect 0, so each call must write all three.
        Amount in = units(-1), out = units(-1), reserved = units(-1);
        stock->GetItemCount(QString::fromLatin1(c.item), units(c.storage), units(c.location), in, out, reserved);
        EXPECT_EQ(in, units(c.in)) << c.item << " " << c.storage << "/" << c.location;
        EXPECT_EQ(out, units(c.out)) << c.item << " " << c.storage << "/" << c.location;
        EXPECT_EQ(reserved, units(c.reserved)) << c.item << " " << c.storage << "/" << c.location;
        // GetHighestStorageID returns 0 when no position matches; storage or location 0 asks for a
        // position without one.
        EXPECT_EQ(stock->GetHighestStorageID(units(c.storage), units(c.location), QString::fromLatin1(c.item)), c.position)
            << c.item << " " << c.storage << "/" << c.location;
    }
}

TEST_F(StockFigures, APositionWrittenWithNullStorageOrLocationCountsAsNone)
{
    // Positions 5 and 6 are rewritten with NULL where the cases above used 0; the lookups below
    // must still find them, so NULL and 0 are treated alike.
    company.execute(QStringLiteral("update c..varelager set lokasjonid = null, lokasjon = null where id = 5"));
    company.execute(QStringLiteral("update c..varelager set lager = null where id = 6"));
    EXPECT_EQ(stock->GetHighestStorageID(units(3), units(0), QStringLiteral("2001")), 5);
    EXPECT_EQ(stock->GetHighestStorageID(units(0), units(0), QStringLiteral("1002")), 6);
    EXPECT_TRUE(stock->DoesItemExistInNullLocation(QStringLiteral("2001"), 3));
    EXPECT_TRUE(stock->DoesItemExistInNullStore(QStringLiteral("1002")));
}

TEST_F(StockFigures, HighestIdWinsWhenAPositionIsThereTwice)
{
    // A second row for item 1001 in storage 1, location 1, with a higher id than position 1.
    company.execute(QStringLiteral("insert into c..varelager (id, vareident, lager, lokasjonid, inn, ut, reservert)"
                                   " values (20, '1001', 1, 1, 3, 0, 0)"));
    EXPECT_EQ(stock->GetHighestStorageID(units(1), units(1), QStringLiteral("1001")), 20);
    Amount in, out, reserved;
    stock->GetItemCount(QStringLiteral("1001"), units(1), units(1), in, out, reserved);
    // 3 from row 20, not 124 from row 1 nor a sum of the two rows.
    EXPECT_EQ(in, units(3)); // the figures of the position the sheet will adjust
}

TEST_F(StockFigures, StockItemsAndPositionsWithoutStorageOrLocation)
{
    // An item with stock positions counts as a stock item even when expired; neither 9001 nor the
    // unknown 9999 counts.
    EXPECT_TRUE(stock->p_hasStorage(QStringLiteral("1001")));
    EXPECT_TRUE(stock->p_hasStorage(QStringLiteral("2002"))); // expired, still a stock item
    EXPECT_FALSE(stock->p_hasStorage(QStringLiteral("9001")));
    EXPECT_FALSE(stock->p_hasStorage(QStringLiteral("9999")));

    EXPECT_TRUE(stock->DoesItemExistInNullStore(QStringLiteral("1002")));
    EXPECT_FALSE(stock->DoesItemExistInNullStore(QStringLiteral("1001")));
    // The second argument is the storage: 2001 has a position without location in storage 3 but
    // not in storage 1, and 1002 has one with no storage at all.
    EXPECT_TRUE(stock->DoesItemExistInNullLocation(QStringLiteral("2001"), 3));
    EXPECT_FALSE(stock->DoesItemExistInNullLocation(QStringLiteral("2001"), 1));
    EXPECT_TRUE(stock->DoesItemExistInNullLocation(QStringLiteral("1002"), 0));
    EXPECT_FALSE(stock->DoesItemExistInNullLocation(QStringLiteral("1001"), 0));
}

TEST_F(StockFigures, ItemNumbersAreTextNotSql)
{
    const QString hostile = QStringLiteral("1001' or '1'='1");
    // Quotes inside an item number are matched as part of the text, so none of these matches a
    // row.
    EXPECT_FALSE(stock->p_hasStorage(hostile));
    EXPECT_EQ(stock->GetHighestStorageID(units(1), units(1), hostile), 0);
    EXPECT_FALSE(stock->DoesItemExistInNullStore(QStringLiteral("x' or lager = 0 --")));
    EXPECT_TRUE(stock->p_hasStorage(QStringLiteral("1001 "))); // trailing blanks compare as the server does
}

} // namespace
