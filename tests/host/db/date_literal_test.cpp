/*
 * Checks how parseDateLiteral reads a date text under each of the four field orders. The first
 * test takes each row of a table of texts, paired with the moment each must give or with none. The
 * second runs whole statements against a test company whose order is fixed when it is built. A
 * parsed moment is printed as yyyy-MM-dd HH:mm:ss and compared as text, so a text with no date
 * compares as an empty string.
 */
#include "TestCompany.h"

#include "host/db/dialect/DateLiteral.h"

#include <gtest/gtest.h>

namespace {

using host::db::dialect::parseDateLiteral;

struct Case {
    const char* text;
    // One of dmy, mdy, ymd or ydm, passed to the parser as Latin-1 text.
    const char* order;
    const char* expected; // "yyyy-MM-dd HH:mm:ss", or empty for no date
};

// Lets googletest name a failing row by its text and order instead of printing the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.text << " (" << c.order << ")"; }

// The rows pin down these rules: two-digit year 49 reads as 2049 and 50 as 1950, fractions of a
// second are dropped, 12 am is midnight, and 13 PM is refused. Under ydm the two fields after the
// year swap, so "2024-06-05" gives May 6.
const std::vector<Case> cases = {
    // day first
    {"06.05.2024", "dmy", "2024-05-06 00:00:00"},
    {"6.5.2024", "dmy", "2024-05-06 00:00:00"},
    {"06/05/2024 14:05:09", "dmy", "2024-05-06 14:05:09"},
    {"06-05-24", "dmy", "2024-05-06 00:00:00"},
    {"06.05.2024 ", "dmy", "2024-05-06 00:00:00"},
    {" 06.05.2024  23:59:59 ", "dmy", "2024-05-06 23:59:59"},
    {"06.05.2024 23:59", "dmy", "2024-05-06 23:59:00"},
    {"06.05.2024 9:05:01.5", "dmy", "2024-05-06 09:05:01"},
    {"06.05.2024 2:05 PM", "dmy", "2024-05-06 14:05:00"},
    {"06.05.2024 12:00 am", "dmy", "2024-05-06 00:00:00"},
    {"06.05.49", "dmy", "2049-05-06 00:00:00"},
    {"06.05.50", "dmy", "1950-05-06 00:00:00"},
    {"29.02.2024", "dmy", "2024-02-29 00:00:00"},
    {"DMY", "dmy", ""},
    // month first
    {"06.05.2024", "mdy", "2024-06-05 00:00:00"},
    {"12/31/2024 23:59:59", "mdy", "2024-12-31 23:59:59"},
    {"31/12/2024", "mdy", ""},
    // year first
    {"2024.05.06", "ymd", "2024-05-06 00:00:00"},
    {"24.05.06", "ymd", "2024-05-06 00:00:00"},
    {"2024.06.05", "ydm", "2024-05-06 00:00:00"},
    {"24-06-05 14:05", "ydm", "2024-05-06 14:05:00"},
    // forms every order reads alike
    {"20240506", "mdy", "2024-05-06 00:00:00"},
    {"2024-05-06 14:05:09", "dmy", "2024-05-06 14:05:09"},
    {"2024-05-06T14:05:09", "mdy", "2024-05-06 14:05:09"},
    {"2024-06-05", "ydm", "2024-05-06 00:00:00"},
    // no date
    {"", "dmy", ""},
    {"   ", "dmy", ""},
    {"31.02.2024", "dmy", ""},
    {"29.02.2023", "dmy", ""},
    {"06.05", "dmy", ""},
    {"6.5.202", "dmy", ""},
    {"06.05.2024 25:00", "dmy", ""},
    {"06.05.2024 14:5", "dmy", ""},
    {"06.05.2024 13:00 PM", "dmy", ""},
    {"06.05.2024 kl 14", "dmy", ""},
    {"06..05.2024", "dmy", ""},
    {"06.05.2024.1", "dmy", ""},
    {"06.05.1700", "dmy", ""},
    {"2024506", "dmy", ""},
    {"x06.05.2024", "dmy", ""},
};

class DateLiteral : public ::testing::TestWithParam<Case> {};

TEST_P(DateLiteral, ReadAsTheServerReadsIt)
{
    const Case& c = GetParam();
    const auto moment = parseDateLiteral(QString::fromUtf8(c.text), QString::fromLatin1(c.order));
    // A moment that is absent becomes an empty QString, which equals the empty expected text of
    // the no-date rows.
    const QString actual = moment ? moment->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    EXPECT_EQ(actual, QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, DateLiteral, ::testing::ValuesIn(cases));

// A count moment typed in the host's order finds the same count line in
// every order, and the other orders' reading of it fails or misses.
TEST(DateLiteralInStatements, TheHostsOrderDecides)
{
    struct Order {
        const char* order;
        const char* moment;
    };
    // 05.05.2024 reads the same in dmy and mdy because day and month are equal, so each order's
    // own form names one and the same moment.
    for (const Order& o : {Order{"dmy", "05.05.2024 23:59:59"}, Order{"mdy", "05.05.2024 23:59:59"},
                           Order{"ymd", "2024.05.05 23:59:59"}, Order{"ydm", "2024.05.05 23:59:59"}}) {
        dbtest::Company company(QString::fromLatin1(o.order));
        const QString sql = QStringLiteral("select id from c..leveringslinje where transdato = '%1'").arg(o.moment);
        const auto rows = company.hostDb().select(sql);
        // ASSERT stops this iteration before front() is read from an empty result.
        ASSERT_EQ(rows.rows.size(), 1u) << o.order;
        EXPECT_EQ(rows.rows.front().front().toLongLong(), 1002) << o.order;
    }
    dbtest::Company mdy(QStringLiteral("mdy"));
    // Under mdy, 06.05.2024 is June 5, which no line has, while 05.06.2024 is May 6 and finds the
    // line.
    EXPECT_TRUE(mdy.hostDb().select("select id from c..leveringslinje where transdato = '06.05.2024'").rows.empty());
    EXPECT_EQ(mdy.hostDb().select("select id from c..leveringslinje where transdato = '05.06.2024'").rows.size(), 1u);
    dbtest::Company ydm(QStringLiteral("ydm"));
    // Read as ydm, 06.05.2024 takes 06 as the year, 05 as the day and 2024 as the month, so the
    // literal is refused with DbError instead of matching nothing.
    EXPECT_THROW(ydm.hostDb().select("select id from c..leveringslinje where transdato = '06.05.2024'"),
                 host::db::DbError);
}

} // namespace
