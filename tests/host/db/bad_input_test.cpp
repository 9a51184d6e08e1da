// Outside text reaches a statement only as a quoted literal, and then is
// bound as a value: whatever it holds, the statement does what it did.
#include "TestCompany.h"

#include "host/db/SqlQuote.h"

#include <gtest/gtest.h>

namespace {

using host::db::numberLiteral;
using host::db::quoteText;

// quoteText wraps text in single quotes and doubles each quote inside. It drops control characters
// except tab; "a\tb\r\nc", NUL, BEL, U+0085 and "d" give "a\tbcd". An optional limit cuts the text
// before quoting.
TEST(QuoteText, DoublesQuotesDropsControlsAndCuts)
{
    EXPECT_EQ(quoteText("A-100"), "'A-100'");
    EXPECT_EQ(quoteText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(quoteText("''"), "''''''");
    EXPECT_EQ(quoteText(QString("a\tb\r\nc") + QChar(0) + QChar(7) + QChar(0x85) + "d"), "'a\tbcd'");
    EXPECT_EQ(quoteText("æøå ÆØÅ"), "'æøå ÆØÅ'");
    // With a limit of 20, only the first 20 characters are kept.
    EXPECT_EQ(quoteText("12345678901234567890XYZ", 20), "'12345678901234567890'");
    // The limit counts input characters: two of the three quotes are kept, then doubled to four
    // and wrapped, which gives six.
    EXPECT_EQ(quoteText("'''", 2), "''''''");
    EXPECT_EQ(quoteText(""), "''");
}

TEST(QuoteText, NumbersAreWrittenWithAPoint)
{
    // A number parsed with a comma is written with a point; raw -1 gives -0.0001, so one raw unit
    // is a ten-thousandth.
    EXPECT_EQ(numberLiteral(host::Amount::parse("12,5", QLatin1Char(',')).value()), "12.5");
    EXPECT_EQ(numberLiteral(host::Amount::fromRaw(-1)), "-0.0001");
    EXPECT_EQ(numberLiteral(qint64(-42)), "-42");
}

// Texts that try to close the quote, start a comment or widen a LIKE or date comparison, plus two
// texts of more than 100000 characters.
const QStringList evilTexts = {
    QStringLiteral("x' or '1'='1"),
    QStringLiteral("x'; delete from c..lager; --"),
    QStringLiteral("x' --"),
    QStringLiteral("x'/*"),
    QStringLiteral("*/ union select navn from c..lager --"),
    QStringLiteral("'; drop table varer"),
    QStringLiteral("Hovedlager' and '1'='1"),
    QStringLiteral("%' or navn like '%"),
    QStringLiteral("06.05.2024' or transdato > '01.01.1900"),
    QString(100000, QLatin1Char('\'')),
    QString(100000, QLatin1Char('x')) + QStringLiteral("'; delete from c..lager --"),
};

TEST(BadInput, FindsNothingAndChangesNothing)
{
    dbtest::Company company;
    auto& db = company.hostDb();
    for (const QString& evil : evilTexts) {
        // Failure messages show only the first 30 characters, HTML-escaped.
        const QString name = evil.left(30).toHtmlEscaped();
        EXPECT_TRUE(db.select("select id from c..lager where navn = " + quoteText(evil)).rows.empty()) << name.toStdString();
        // The quoted text is joined into the LIKE pattern with "+", so it must still be one
        // literal.
        EXPECT_TRUE(db.select("select id from c..lager where navn like '%' + " + quoteText(evil) + " + '%'").rows.empty())
            << name.toStdString();
        // The limit of 20 is used here for EAN and item numbers.
        EXPECT_TRUE(db.select("select varenr as it from c..EAN_NR where EAN=" + quoteText(evil, 20)).rows.empty())
            << name.toStdString();
        EXPECT_TRUE(db.select("SELECT L.ID FROM (c..Varelager VL left join c..Lager L on VL.Lager=L.ID) WHERE "
                              "Vareident=" + quoteText(evil, 20) + " ORDER BY L.ID")
                        .rows.empty())
            << name.toStdString();
    }
    // The counts, unchanged at three storages and five items, show that none of the texts ran a
    // statement.
    EXPECT_EQ(db.scalar("select count(*) from c..lager").toLongLong(), 3);
    EXPECT_EQ(db.scalar("select count(*) from c..varer").toLongLong(), 5);
}

TEST(BadInput, IsStoredAndReadBackAsItWas)
{
    dbtest::Company company;
    auto& db = company.hostDb();
    for (const QString& evil : evilTexts) {
        // Each text is stored as storage 3's name and must read back exactly, and an equality
        // search must then find that one row.
        ASSERT_EQ(db.execute("update c..lager set navn = " + quoteText(evil) + " where id = 3"), 1);
        EXPECT_EQ(db.scalar("select navn from c..lager where id = 3").toString(), evil);
        EXPECT_EQ(db.select("select id from c..lager where navn = " + quoteText(evil)).rows.size(), 1u);
    }
    EXPECT_EQ(db.scalar("select count(*) from c..lager").toLongLong(), 3);
}

TEST(BadInput, ADateTextCannotWidenAComparison)
{
    dbtest::Company company;
    // Quoted, the text is one literal that is not a date: refused, never a wider compare.
    EXPECT_THROW(company.hostDb().select("select id from c..leveringslinje where transdato >= " +
                                         quoteText("06.05.2024' or transdato > '01.01.1900")),
                 host::db::DbError);
}

} // namespace
