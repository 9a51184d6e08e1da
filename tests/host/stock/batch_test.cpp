/*
 * Checks that the batch calls of storageC give the same results as the one-position calls they
 * stand for, on demo companies built from a random seed. Book stock from GetCalculatedStorageBatch
 * must match GetCalculatedStorage id by id, over several moment texts and list lengths, and it
 * must throw where the single call throws. For adjustments, two companies from the same seed get
 * the same records: one takes them one by one through AdjustStorage or AdjustStorageEx, the other
 * takes them through AdjustStorageBatch. booksOf must then render both companies the same. A
 * refused record or a database failure must leave the same posted records, the same error and the
 * same books as the one-by-one run.
 */
#include "host/core/Error.h"
#include "host/stock/storageC.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using host::Amount;
using host::qf_lager::storageC;

namespace {

// Separator placed between the fields of each adjustment record.
const QChar F(6);

// Wraps a whole number of units as an Amount; the tests use it for position ids as well as for
// quantities.
Amount units(qint64 n) { return Amount::fromUnits(n); }

// A demo company of a random seed: the batch forms of the stock library
// must give what the one-position calls give, figure for figure.
class StockBatch : public ::testing::Test {
protected:
    static quint64 randomSeed()
    {
        // A function-local static, so the seed is drawn once per process and every test in the run
        // shares it. bounded(1, 1000000) returns a value in [1, 999999]. Each test prints it with
        // SCOPED_TRACE so that a failing run can be repeated.
        static const quint64 seed = QRandomGenerator::global()->bounded(1u, 1000000u);
        return seed;
    }
    std::unique_ptr<storageC> stockOf(fixtures::Company& company)
    {
        // Each call creates a fresh storageC through the company's us(); the caller owns it.
        return company.us().create<storageC>(QStringLiteral("qf_lager.storageC"));
    }

    // Every position of the company, shuffled, with ids that hold nothing
    // (none yet, none at all, unknown) and repeats among them.
    static std::vector<Amount> positionsOf(fixtures::Company& company, QRandomGenerator& random)
    {
        std::vector<Amount> ids;
        for (const QVariantList& row : company.select(QStringLiteral("select id from c..varelager")).rows)
            ids.push_back(units(row.at(0).toLongLong()));
        // Ids for which the company holds no position.
        for (qint64 extra : {-1, 0, 999999})
            ids.push_back(units(extra));
        // 40 repeats copied from the list as it grows, so a repeat can copy an extra id or an
        // earlier repeat.
        for (int i = 0; i < 40; ++i)
            ids.push_back(ids.at(random.bounded(qint32(ids.size()))));
        // QRandomGenerator serves as the bit generator, so the order depends only on the seed.
        std::shuffle(ids.begin(), ids.end(), random);
        return ids;
    }
};

TEST_F(StockBatch, BookStockOfManyPositionsAtAMomentIsTheOnePositionFigure)
{
    const quint64 seed = randomSeed();
    SCOPED_TRACE("company seed " + std::to_string(seed));
    // The company is built from the seed, so the same seed gives the same company.
    fixtures::Company company(1500, 12000, seed);
    // Seeded from the same seed cut to 32 bits, so the repeats and the shuffle can be reproduced
    // too.
    QRandomGenerator random{quint32(seed)};
    auto stock = stockOf(company);
    const std::vector<Amount> ids = positionsOf(company, random);

    const QDateTime now = fixtures::Company::now();
    const QString moments[] = {
        now.addDays(-400).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), // before every movement
        now.addDays(-200).toString(QStringLiteral("dd.MM.yyyy")),           // a date alone
        now.addDays(-30).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 23:59:00"),
        now.addDays(-1).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),    // a save's database text
        now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
    };
    for (const QString& moment : moments) {
        SCOPED_TRACE(moment.toStdString());
        // One batch call for the whole list, compared entry by entry with a separate single call
        // for each id.
        const std::vector<Amount> batch = stock->GetCalculatedStorageBatch(ids, moment);
        // Checked before indexing, so a short result fails here instead of reading past its end.
        ASSERT_EQ(batch.size(), ids.size());
        int differing = 0;
        for (size_t i = 0; i < ids.size(); ++i)
            differing += batch[i] != stock->GetCalculatedStorage(ids[i], moment);
        EXPECT_EQ(differing, 0);
    }
    // Lengths around the chunks the statement is cut into.
    for (size_t n : {size_t(0), size_t(1), size_t(8), size_t(9), size_t(512), size_t(513), size_t(1100)}) {
        // n is clamped to the list length so the iterator never passes end(); n = 0 gives an empty
        // list, and the batch must then return an empty result.
        const std::vector<Amount> some(ids.begin(), ids.begin() + qsizetype(std::min(n, ids.size())));
        const std::vector<Amount> batch = stock->GetCalculatedStorageBatch(some, moments[2]);
        ASSERT_EQ(batch.size(), some.size()) << n;
        for (size_t i = 0; i < some.size(); ++i)
            ASSERT_EQ(batch[i], stock->GetCalculatedStorage(some[i], moments[2])) << n << " " << i;
    }
}

TEST_F(StockBatch, BookStockBatchRefusesWhatTheOnePositionCallRefuses)
{
    // The default company holds the fixed demo data that the figures 48 and -6 below come from.
    fixtures::Company company;
    auto stock = stockOf(company);
    // An impossible date must make the batch throw, as the single call does.
    EXPECT_THROW(stock->GetCalculatedStorageBatch({units(1)}, QStringLiteral("31.02.2024")), host::Error);
    // The second id is built from a raw value instead of whole units; the batch must throw for it
    // even though the first id is valid.
    EXPECT_THROW(stock->GetCalculatedStorageBatch({units(1), Amount::fromRaw(15000)}, QStringLiteral("01.04.2024")),
                 host::Error);
    // A repeated id gives the same figure again, results keep the order of the input, and a time
    // without seconds is accepted.
    EXPECT_EQ(stock->GetCalculatedStorageBatch({units(1), units(3), units(1)}, QStringLiteral("01.04.2024 08:00")),
              (std::vector<Amount>{units(48), units(-6), units(48)}));
}

// Everything an adjustment writes, with the count lines in the order posted.
QString booksOf(fixtures::Company& company)
{
    // Renders each position as id:inn/ut ordered by id, then each leveringslinje row's listed
    // columns joined by '|', ordered by id. Two companies give equal text only when they posted
    // the same rows in the same order.
    QStringList parts;
    for (const auto& r : company.select(QStringLiteral("select id, inn, ut from c..varelager order by id")).rows)
        parts << QStringLiteral("%1:%2/%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    for (const auto& r : company.select(QStringLiteral("select varenr, varelagerid, transdato, dato, antall, Total, pickid,"
                                                       " sign from c..leveringslinje order by id")).rows) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << v.toString();
        parts << cells.join(QLatin1Char('|'));
    }
    return parts.join(QLatin1Char('\n'));
}

TEST_F(StockBatch, AdjustmentsInOneBatchWriteWhatTheyWriteOneByOne)
{
    const quint64 seed = randomSeed();
    SCOPED_TRACE("company seed " + std::to_string(seed));
    // Twin companies from one seed: alone takes the records one by one, together takes them as a
    // batch.
    fixtures::Company alone(400, 3000, seed);
    fixtures::Company together(400, 3000, seed);
    QRandomGenerator random{quint32(seed)};

    const QDateTime now = fixtures::Company::now();
    // A moment 20 days back, written in the slash form with a time of day.
    const QString past = now.addDays(-20).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 12:00:00");
    // Both passes run on the same two companies, so the second pass starts from books that the
    // first pass already changed on both sides.
    for (bool withMoment : {false, true}) {
        SCOPED_TRACE(withMoment ? "past moment" : "today");
        // Positions in random order, some twice: the second record of a
        // position sees the books after the first.
        QStringList records;
        const auto rows = alone.select(QStringLiteral("select id from c..varelager order by id")).rows;
        for (int i = 0; i < 90; ++i) {
            const QString id = rows.at(random.bounded(qint32(rows.size()))).at(0).toString();
            // Fields: the position id, "0", and a figure from 0 to 199 that always ends in .5.
            QStringList fields{id, QStringLiteral("0"), QString::number(random.bounded(200)) + QStringLiteral(".5")};
            // With a moment, every record gets the past moment as a fourth field. Without one,
            // only the first record gets an empty fourth field and, below, a fifth field "90".
            // This mixes records of different lengths in one batch.
            if (withMoment || i == 0)
                fields << (withMoment ? past : QString());
            if (i == 0)
                fields << QStringLiteral("90");
            records << fields.join(F);
        }
        auto one = stockOf(alone);
        for (const QString& record : records)
            ASSERT_TRUE(withMoment ? one->AdjustStorageEx(record) : one->AdjustStorage(record)) << one->m_error().toStdString();
        auto batch = stockOf(together);
        // The batch returns how many records it posted, so every record must count here.
        EXPECT_EQ(batch->AdjustStorageBatch(records, withMoment), records.size()) << batch->m_error().toStdString();
        // After a full success the error text must be empty.
        EXPECT_EQ(batch->m_error(), QString());
        EXPECT_EQ(booksOf(together), booksOf(alone));
    }
}

TEST_F(StockBatch, ARefusedRecordEndsTheBatchWithTheRecordsBeforeItPosted)
{
    fixtures::Company alone;
    fixtures::Company together;
    // The third record names a position that does not exist; the fourth is never tried.
    const QStringList records{QStringList{"1", "-12", "60"}.join(F), QStringList{"3", "6", "0"}.join(F),
                              QStringList{"77", "1", "1"}.join(F), QStringList{"4", "-1", "399"}.join(F)};
    auto one = stockOf(alone);
    QString refusal;
    // Stops at the first refusal and keeps its message for comparison with the batch.
    for (const QString& record : records)
        if (!one->AdjustStorage(record)) {
            refusal = one->m_error();
            break;
        }
    // Makes sure the single call really refuses one of the records; without a refusal the checks
    // below would compare nothing.
    ASSERT_FALSE(refusal.isEmpty());

    auto batch = stockOf(together);
    // Two records post before the refused third one, and the fourth is not counted.
    EXPECT_EQ(batch->AdjustStorageBatch(records, false), 2);
    EXPECT_EQ(batch->m_error(), refusal);
    // Equal books show that the refused record left nothing behind in the batch run.
    EXPECT_EQ(booksOf(together), booksOf(alone));

    // A failure of the database inside a record undoes that record only.
    together.failUpdates(QStringLiteral("varelager"), QStringLiteral("disk full"));
    const QString before = booksOf(together);
    EXPECT_EQ(batch->AdjustStorageBatch({records.at(3)}, false), 0);
    EXPECT_TRUE(batch->m_error().contains(QStringLiteral("disk full"))) << batch->m_error().toStdString();
    // The books are unchanged, so anything the record wrote before the failure was undone.
    EXPECT_EQ(booksOf(together), before);
}

} // namespace
