#include "host/db/Database.h"
#include "host/stock/storageC.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

using host::Amount;
using host::qf_lager::storageC;

namespace {

const QChar F(6);

QString record(const QStringList& fields) { return fields.join(F); }

Amount units(qint64 n) { return Amount::fromUnits(n); }

class AdjustStorage : public fixtures::CompanyTest {
protected:
    std::unique_ptr<storageC> stock = us().create<storageC>(QStringLiteral("qf_lager.storageC"));

    // Everything an adjustment may touch, to show that a refusal touched nothing.
    QString snapshot()
    {
        QStringList parts;
        for (const auto& row : company.select(QStringLiteral("select id, inn, ut, reservert from c..varelager order by id")).rows)
            parts << QStringLiteral("%1:%2/%3/%4").arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
        parts << company.scalar(QStringLiteral("select count(*) from c..leveringslinje")).toString();
        return parts.join(QLatin1Char(' '));
    }

    QVariantList lastLine()
    {
        return company
            .select(QStringLiteral("select top 1 varenr, varelagerid, transdato, dato, antall, Total, pickid, sign"
                                   " from c..leveringslinje order by id desc"))
            .rows.front();
    }
};

TEST_F(AdjustStorage, TodayPostsACountLineAndMovesInAndOut)
{
    // Position 1 holds 72; 60 are counted.
    ASSERT_TRUE(stock->AdjustStorage(record({"1", "-12", "60", "", "3"}))) << stock->m_error().toStdString();

    const QVariantList line = lastLine();
    EXPECT_EQ(line[0].toString(), QStringLiteral("1001"));
    EXPECT_EQ(line[1].toLongLong(), 1);
    EXPECT_EQ(line[2].toDateTime(), fixtures::Company::now());
    EXPECT_EQ(line[3].toDateTime(), line[2].toDateTime());
    EXPECT_EQ(Amount::fromVariant(line[4]), units(-12));
    EXPECT_EQ(Amount::fromVariant(line[5]), units(60));
    EXPECT_EQ(line[6].toLongLong(), -997);
    EXPECT_EQ(line[7].toString(), QStringLiteral("tester"));

    EXPECT_EQ(company.innMinusUt(1), units(60));
    EXPECT_EQ(company.movementSum(1), units(60));
    EXPECT_EQ(company.scalar(QStringLiteral("select ut from c..varelager where id = 1")).toLongLong(), 64);
    EXPECT_EQ(stock->GetCalculatedStorage(units(1), QStringLiteral("06.05.2024 14:05:09")), units(60));
}

TEST_F(AdjustStorage, APastMomentLeavesTheBookStockThereEqualToTheCount)
{
    // On 01.03.2024 12:00 position 1 held 70; 65 were counted then.
    ASSERT_TRUE(stock->AdjustStorageEx(record({"1", "-5", "65", "01/03/2024 12:00:00"}))) << stock->m_error().toStdString();

    const QVariantList line = lastLine();
    EXPECT_EQ(line[2].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    EXPECT_EQ(line[3].toDateTime().date(), QDate(2024, 5, 6));
    EXPECT_EQ(Amount::fromVariant(line[4]), units(-5));
    EXPECT_EQ(Amount::fromVariant(line[5]), units(65));
    EXPECT_EQ(line[6].toLongLong(), -998);

    EXPECT_EQ(stock->GetCalculatedStorage(units(1), QStringLiteral("01.03.2024 12:00:00")), units(65));
    EXPECT_EQ(stock->GetCalculatedStorage(units(1), QStringLiteral("01.03.2024 11:59:59")), units(70));
    EXPECT_EQ(company.innMinusUt(1), units(67)); // what happened after the count still counts
    EXPECT_EQ(company.movementSum(1), company.innMinusUt(1));
}

TEST_F(AdjustStorage, ACountAboveTheBooksRaisesIn)
{
    // Position 3 stands at -6 (more sold than received); 12 are on the shelf.
    ASSERT_TRUE(stock->AdjustStorage(record({"3", "18", "12"})));
    EXPECT_EQ(company.scalar(QStringLiteral("select inn from c..varelager where id = 3")).toLongLong(), 42);
    EXPECT_EQ(company.innMinusUt(3), units(12));
    EXPECT_EQ(company.movementSum(3), units(12));
}

TEST_F(AdjustStorage, TheDifferenceComesFromTheBooksNotFromTheRecord)
{
    // The sheet read 72, then 10 more were sold before the save.
    company.execute(QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, pickid)"
                                   " values ('1001', 1, getdate(), getdate(), -10, 4800)"));
    company.execute(QStringLiteral("update c..varelager set ut = ut + 10 where id = 1"));
    ASSERT_TRUE(stock->AdjustStorage(record({"1", "-12", "60"})));
    EXPECT_EQ(Amount::fromVariant(lastLine()[4]), units(-2));
    EXPECT_EQ(company.innMinusUt(1), units(60));
}

TEST_F(AdjustStorage, FractionsAndAZeroDifferenceArePostedToo)
{
    const QString count = Amount::fromRaw(65000).toString(); // 6.5 in the system's number format
    ASSERT_TRUE(stock->AdjustStorage(record({"2", Amount::fromRaw(-5000).toString(), count})));
    EXPECT_EQ(company.innMinusUt(2), Amount::fromRaw(65000));
    const qint64 lines = company.lineCount();
    ASSERT_TRUE(stock->AdjustStorage(record({"2", "0", count})));
    EXPECT_EQ(company.lineCount(), lines + 1); // the count itself is recorded
    EXPECT_EQ(company.innMinusUt(2), Amount::fromRaw(65000));
}

TEST_F(AdjustStorage, ARefusedRecordChangesNothing)
{
    struct Case {
        const char* why;
        QString record;
        bool ex;     // AdjustStorageEx
        const char* says; // part of m_error
    } cases[] = {
        {"no such position", record({"999", "1", "1"}), false, "Lagerposisjon 999 finnes ikke"},
        {"position id not a whole number", record({"1.5", "1", "1"}), false, "lagerposisjon"},
        {"position id text", record({"abc", "1", "1"}), false, "lagerposisjon"},
        {"position id 0", record({"0", "1", "1"}), false, "lagerposisjon"},
        {"too few fields", record({"1", "1"}), false, "for få felt"},
        {"empty record", QString(), false, "for få felt"},
        {"count not a number", record({"1", "1", "mange"}), false, "telling"},
        {"count empty", record({"1", "1", ""}), false, "telling"},
        {"difference not a number", record({"1", "x", "3"}), false, "differanse"},
        {"moment not a date", record({"1", "1", "3", "31/02/2024 10:00:00"}), true, "Ugyldig telletidspunkt"},
        {"moment in the future", record({"1", "1", "3", "07/05/2024 10:00:00"}), true, "frem i tid"},
        {"past count without a moment", record({"1", "1", "3"}), true, "mangler telletidspunkt"},
        {"hostile text", record({"1; delete from c..varelager", "1", "3"}), false, "lagerposisjon"},
    };
    const QString before = snapshot();
    for (const Case& c : cases) {
        const bool posted = c.ex ? stock->AdjustStorageEx(c.record) : stock->AdjustStorage(c.record);
        EXPECT_FALSE(posted) << c.why;
        EXPECT_TRUE(stock->m_error().contains(QString::fromUtf8(c.says), Qt::CaseInsensitive))
            << c.why << ": " << stock->m_error().toStdString();
        EXPECT_EQ(snapshot(), before) << c.why;
    }
}

TEST_F(AdjustStorage, AFailureHalfWayLeavesNeitherLineNorFigures)
{
    company.failUpdates(QStringLiteral("varelager"), QStringLiteral("disk full"));
    const QString before = snapshot();
    EXPECT_FALSE(stock->AdjustStorage(record({"1", "-12", "60"})));
    EXPECT_TRUE(stock->m_error().contains(QStringLiteral("disk full"))) << stock->m_error().toStdString();
    EXPECT_EQ(snapshot(), before);
}

// The largest count a cell takes, less a negative book stock, does not fit:
// refused with a message, not posted as a wrapped-around difference.
TEST_F(AdjustStorage, ACountWhoseDifferenceDoesNotFitIsRefused)
{
    ASSERT_LT(company.innMinusUt(3), Amount());
    const QString before = snapshot();
    EXPECT_FALSE(stock->AdjustStorage(record({"3", "0", "922337203685476"})));
    EXPECT_TRUE(stock->m_error().contains("for stort")) << stock->m_error().toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AdjustStorage, TheErrorOfARefusalIsClearedByTheNextSuccess)
{
    EXPECT_FALSE(stock->AdjustStorage(record({"999", "1", "1"})));
    EXPECT_TRUE(stock->m_error().contains(QStringLiteral("999")));
    EXPECT_TRUE(stock->AdjustStorage(record({"1", "0", "72"})));
    EXPECT_TRUE(stock->m_error().isEmpty());
}

} // namespace
