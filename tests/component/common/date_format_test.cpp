/*
 * Tests the component date helpers. FormatDateText turns typed text or date values into a date
 * string in the session's date order, DbDateLiteral builds a date-time literal for a connection,
 * and CompleteDate fills in a partial date from the last date it accepted. Missing parts come from
 * a host::Clock fixed at Now: either the fixture's own clock or the clock of an in-memory session
 * built for one order by sessionWithOrder. SetUp fixes the clock and clears the remembered date
 * before each test, because CompleteDate keeps that text between calls.
 */
#include "component/common/DateFormat.h"

#include "host/core/Clock.h"
#include "host/db/Schema.h"
#include "host/session/Session.h"

#include <gtest/gtest.h>

using namespace component;

namespace {

// The fixed current moment for every clock here. Day, month and year that are not typed come from
// it, so expected strings assume month 5 of 2024.
const QDateTime Now(QDate(2024, 5, 6), QTime(14, 5, 9));
// Returned by FormatDateText and CompleteDate for refused input; as text it reads "0", which the
// case tables compare against.
const QVariant Fallback(0);

// A company of its own for each date order: the order is the session's.
std::unique_ptr<host::Session> sessionWithOrder(const QString& order)
{
    auto database = host::db::openDatabase(QStringLiteral(":memory:"));
    host::db::createSchema(*database);
    // Every session gets the same firma row with 'dmy', so any difference between orders comes
    // from options.dateOrder.
    database->execute(QStringLiteral("insert into firma (nummer, navn, datoformat) values (1, 'Test', 'dmy')"));
    host::SessionOptions options;
    options.dateOrder = order;
    auto session = std::make_unique<host::Session>(std::move(database), options);
    // The session's own clock is fixed too, so calls that pass only the session still see Now.
    session->clock().setFixed(Now);
    return session;
}

class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.setFixed(Now);
        // CompleteDate remembers the last accepted date across calls; clearing it keeps each test
        // independent of the ones run before it.
        ResetLastDateText();
    }
    QString typedDmy(const char* text, int month = 0, int year = 0)
    {
        // No session is passed, so the text is read day-month-year. A month or year of 0 means
        // none was given, and the fixed clock fills that part in.
        return FormatDateText(QString::fromLatin1(text), month, year, Fallback, nullptr, &clock).toString();
    }
    host::Clock clock;
};

TEST_F(DateFormatTest, TypedDatesInDayMonthYearOrder)
{
    // Digits alone are split by length: one or two give a day, four give day and month, six and
    // eight add a two- or four-digit year, while 3, 5, 7 and 9 digits are refused. Two-digit years
    // up to 29 land in the 2000s and from 30 on in the 1900s, as 010129 and 010130 show. A
    // trailing time and year-first text with dashes are accepted. A trailing separator, a fourth
    // part, month 13, day 0 or a day the month lacks gives the fallback.
    struct Case {
        const char* typed;
        const char* expected; // "0" is the fallback
    } cases[] = {
        {"5", "05.05.2024"},
        {"31", "31.05.2024"},
        {"0706", "07.06.2024"},
        {"070624", "07.06.2024"},
        {"07062024", "07.06.2024"},
        {"7-6-2024", "07.06.2024"},
        {"7.6", "07.06.2024"},
        {"7,6,24", "07.06.2024"},
        {" 7.6.2024 ", "07.06.2024"},
        {"06.05.2024 23:59:59", "06.05.2024"},
        {"2024-06-07", "07.06.2024"},
        {"29022024", "29.02.2024"},
        {"010129", "01.01.2029"},
        {"010130", "01.01.1930"},
        {"1.1.99", "01.01.1999"},
        {"1.1.00", "01.01.2000"},
        {"abc", "0"},
        {"123", "0"},
        {"12345", "0"},
        {"1234567", "0"},
        {"123456789", "0"},
        {"29022023", "0"},
        {"31.02", "0"},
        {"31.02.2024", "0"},
        {"0", "0"},
        {"5.13", "0"},
        {"7.6.", "0"},
        {"1/2/3/4", "0"},
        {"", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedDmy(c.typed), c.expected) << '"' << c.typed << '"';
}

TEST_F(DateFormatTest, DefaultMonthAndYearFillWhatIsNotTyped)
{
    // A passed month or year only fills a part that was not typed. The day is then checked against
    // the month that was filled in, so 31 in June or 29 in February 2023 is refused.
    EXPECT_EQ(typedDmy("5", 2, 2023), "05.02.2023");
    EXPECT_EQ(typedDmy("7.6", 0, 2020), "07.06.2020");
    EXPECT_EQ(typedDmy("0706", 12, 2020), "07.06.2020") << "the typed month wins";
    EXPECT_EQ(typedDmy("31", 6), "0") << "June has 30 days";
    EXPECT_EQ(typedDmy("29", 2, 2023), "0");
}

TEST_F(DateFormatTest, TheFallbackComesBackUnchanged)
{
    // The fallback comes back as given, whatever its type, and an invalid QVariant fallback stays
    // invalid.
    EXPECT_EQ(FormatDateText(QStringLiteral("abc"), 0, 0, QStringLiteral("ugyldig"), nullptr, &clock), QVariant(QStringLiteral("ugyldig")));
    const QVariant nothing;
    EXPECT_FALSE(FormatDateText(QStringLiteral("abc"), 0, 0, nothing, nullptr, &clock).isValid());
}

TEST_F(DateFormatTest, TypedDatesInEachHostOrder)
{
    // With a session, typed parts are read in its order and the result is written in that order
    // with dots; order names ignore case. In ydm, 2024/31/12 is day 31 of month 12 and is kept,
    // while ymd refuses month 13 and mdy refuses 31 as a month.
    struct Case {
        const char* order;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"ymd", "2024-06-07", "2024.06.07"},
        {"ymd", "2024/06/07", "2024.06.07"},
        {"ymd", "240607", "2024.06.07"},
        {"ymd", "20240607", "2024.06.07"},
        {"ymd", "0607", "2024.06.07"},
        {"ymd", "6/7", "2024.06.07"},
        {"ymd", "5", "2024.05.05"},
        {"ymd", "2024-13-01", "0"},
        {"mdy", "6/7/2024", "06.07.2024"},
        {"mdy", "12/31/2024", "12.31.2024"},
        {"mdy", "060724", "06.07.2024"},
        {"mdy", "06072024", "06.07.2024"},
        {"mdy", "0607", "06.07.2024"},
        {"mdy", "6.7", "06.07.2024"},
        {"mdy", "31/12/2024", "0"},
        {"ydm", "2024/07/06", "2024.07.06"},
        {"ydm", "240706", "2024.07.06"},
        {"ydm", "20240706", "2024.07.06"},
        {"ydm", "0706", "2024.07.06"},
        {"ydm", "7/6", "2024.07.06"},
        {"ydm", "2024/31/12", "2024.31.12"},
        {"dmy", "7.6", "07.06.2024"},
        {"DMY", "7.6", "07.06.2024"},
        {"YMD", "240607", "2024.06.07"},
    };
    for (const Case& c : cases) {
        // A new session for each case, because the order is given through the session's options
        // when it is built.
        const auto us = sessionWithOrder(QString::fromLatin1(c.order));
        EXPECT_EQ(FormatDateText(QString::fromLatin1(c.typed), 0, 0, Fallback, us.get()).toString(), c.expected)
            << c.order << " \"" << c.typed << '"';
    }
}

TEST_F(DateFormatTest, WithoutSessionTheOrderIsDayMonthYear)
{
    const auto us = sessionWithOrder(QStringLiteral("mdy"));
    // 13/7/2024 is a valid day-first date. Once the mdy session is passed it is refused as month
    // 13. Without a session the order is day-month-year even though an mdy session exists.
    EXPECT_EQ(FormatDateText(QStringLiteral("13/7/2024"), 0, 0, Fallback, nullptr, &clock).toString(), "13.07.2024");
    EXPECT_EQ(FormatDateText(QStringLiteral("13/7/2024"), 0, 0, Fallback, us.get()).toString(), "0");
}

TEST_F(DateFormatTest, TodaysDateValueMatchesTodayTypedInTheOrder)
{
    struct Case {
        const char* order;
        const char* typedToday;
        const char* shown;
    } cases[] = {
        {"dmy", "06.05.2024", "06.05.2024"},
        {"mdy", "05/06/2024", "05.06.2024"},
        {"ydm", "2024-06-05", "2024.06.05"},
        {"ymd", "2024.05.06", "2024.05.06"},
    };
    for (const Case& c : cases) {
        const auto us = sessionWithOrder(QString::fromLatin1(c.order));
        // A date value, not text, is written in the session's order and must equal today typed in
        // that order. readDate then reads the shown text back, using the order from dateOrderOf,
        // and must return the same day.
        const QVariant fromValue = FormatDateText(us->clock().today(), 0, 0, Fallback, us.get());
        const QVariant fromTyped = FormatDateText(QString::fromLatin1(c.typedToday), 0, 0, Fallback, us.get());
        EXPECT_EQ(fromValue.toString(), c.shown) << c.order;
        EXPECT_EQ(fromTyped.toString(), c.shown) << c.order;
        EXPECT_EQ(readDate(fromValue, dateOrderOf(c.order), 2024)->date(), QDate(2024, 5, 6)) << c.order;
    }
}

TEST_F(DateFormatTest, TheSessionClockGivesTheCurrentMonthAndYear)
{
    const auto us = sessionWithOrder(QStringLiteral("dmy"));
    // Only the session's clock moves to November 2023; the fixture clock stays at Now. With just
    // the session, its clock fills month and year, and a clock passed in explicitly takes
    // precedence.
    us->clock().setFixed(QDateTime(QDate(2023, 11, 20), QTime(8, 0)));
    EXPECT_EQ(FormatDateText(QStringLiteral("5"), 0, 0, Fallback, us.get()).toString(), "05.11.2023");
    EXPECT_EQ(FormatDateText(QStringLiteral("5"), 0, 0, Fallback, us.get(), &clock).toString(), "05.05.2024")
        << "a clock passed in wins";
}

TEST_F(DateFormatTest, DbDateLiteralForTheServerAndTheFileDatabase)
{
    const QString server = QStringLiteral("sqlite:/data/firma1.sqlite");
    const QString file = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\firma\\firma.mdb");
    // The server connection writes day/month/year and the file connection month/day/year, and a
    // connection giving only a data source is written like the server. A false without wraps the
    // literal in quotes or # marks. A date with no time gets 00:00:00, and a number's fraction
    // becomes the time, so .5 gives 12:00:00.
    struct Case {
        QVariant value;
        QString connection;
        bool without;
        const char* expected;
    } cases[] = {
        {Now, server, true, "06/05/2024 14:05:09"},
        {Now, server, false, "'06/05/2024 14:05:09'"},
        {Now, file, true, "05/06/2024 14:05:09"},
        {Now, file, false, "#05/06/2024 14:05:09#"},
        {Now, QStringLiteral("Data Source=FIRMA.MDB"), true, "06/05/2024 14:05:09"},
        {QStringLiteral("06.05.2024 14:05:09"), server, true, "06/05/2024 14:05:09"},
        {QStringLiteral("06.05.2024"), server, true, "06/05/2024 00:00:00"},
        {QStringLiteral("06.05.2024 23:59:59"), file, false, "#05/06/2024 23:59:59#"},
        {QDate(2024, 5, 6), server, true, "06/05/2024 00:00:00"},
        {QVariant(45418.5), server, true, "06/05/2024 12:00:00"},
        {QVariant(45418), server, true, "06/05/2024 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbDateLiteral(c.value, QVariant(), c.connection, c.without), c.expected) << c.value.toString().toStdString();
}

TEST_F(DateFormatTest, DbDateLiteralFallsBackOrGivesEmpty)
{
    const QString server = QStringLiteral("sqlite:firma.sqlite");
    // When the value cannot be read, the second argument is used instead, at midnight. If that
    // fails too, or is the 0 fallback, the literal is empty. Text without a year, such as 6.5, is
    // refused, and a null SessionDb gives empty.
    EXPECT_EQ(DbDateLiteral(QStringLiteral("abc"), QStringLiteral("07.05.2024"), server, true), "07/05/2024 00:00:00");
    EXPECT_EQ(DbDateLiteral(QStringLiteral("0 23:59:59"), QStringLiteral("07.05.2024"), server, true), "07/05/2024 00:00:00");
    EXPECT_EQ(DbDateLiteral(QStringLiteral("abc"), QStringLiteral("def"), server, true), "");
    EXPECT_EQ(DbDateLiteral(QStringLiteral("abc"), QVariant(0), server, false), "");
    EXPECT_EQ(DbDateLiteral(QString(), QVariant(), server, false), "");
    EXPECT_EQ(DbDateLiteral(QStringLiteral("6.5"), QVariant(), server, true), "") << "a moment carries its year";
    EXPECT_EQ(DbDateLiteral(Now, QVariant(), static_cast<const host::SessionDb*>(nullptr), true), "");
}

TEST_F(DateFormatTest, DbDateLiteralReadsCountMomentsInTheHostOrder)
{
    for (const char* order : {"dmy", "mdy", "ydm", "ymd"}) {
        const auto us = sessionWithOrder(QString::fromLatin1(order));
        // The moment is the date as the session shows it plus a time, so DbDateLiteral needs the
        // session's Textdateformat to read it. Every order must give the same server literal, and
        // unreadable text falls back to the shown date at midnight.
        const QString shown = FormatDateText(QDate(2024, 5, 6), 0, 0, Fallback, us.get()).toString();
        const QString moment = shown + QStringLiteral(" 23:59:59");
        EXPECT_EQ(DbDateLiteral(moment, shown, &us->db(), true, us->Textdateformat()), "06/05/2024 23:59:59") << order;
        EXPECT_EQ(DbDateLiteral(QStringLiteral("x"), shown, &us->db(), true, us->Textdateformat()), "06/05/2024 00:00:00") << order;
    }
}

TEST_F(DateFormatTest, CompleteDateRemembersTheLastDate)
{
    EXPECT_EQ(LastDateText(), "");
    // A full date becomes the remembered date, and a bare day then takes its month and year from
    // it: 3 after 15.02.2024 gives 03.02.2024.
    EXPECT_EQ(CompleteDate(QStringLiteral("15.02.2024"), Fallback, clock).toDate(), QDate(2024, 2, 15));
    EXPECT_EQ(LastDateText(), "15.02.2024");
    EXPECT_EQ(CompleteDate(QStringLiteral("3"), Fallback, clock).toDate(), QDate(2024, 2, 3));
    EXPECT_EQ(LastDateText(), "03.02.2024");
    EXPECT_EQ(CompleteDate(QStringLiteral("28"), Fallback, clock).toDate(), QDate(2024, 2, 28));

    // Refused input, including 31, which February 2024 lacks, returns the fallback and leaves the
    // remembered date as it was.
    for (const char* refused : {"abc", "123", "", "31", "1.2.3.4"}) {
        EXPECT_EQ(CompleteDate(QString::fromLatin1(refused), Fallback, clock), Fallback) << refused;
        EXPECT_EQ(LastDateText(), "28.02.2024") << refused;
    }
    // A date value is remembered just as typed text is.
    EXPECT_EQ(CompleteDate(QDate(2023, 12, 24), Fallback, clock).toDate(), QDate(2023, 12, 24));
    EXPECT_EQ(LastDateText(), "24.12.2023");
    // The text carries its own month and year, so the remembered December 2023 is not used.
    EXPECT_EQ(CompleteDate(QStringLiteral("6/5/24"), Fallback, clock).toDate(), QDate(2024, 5, 6));
}

TEST_F(DateFormatTest, CompleteDateWithNothingRememberedUsesTheCurrentMonth)
{
    // With nothing remembered, the fixed clock's month and year fill in.
    EXPECT_EQ(CompleteDate(QStringLiteral("3"), Fallback, clock).toDate(), QDate(2024, 5, 3));
    EXPECT_EQ(LastDateText(), "03.05.2024");
    ResetLastDateText();
    // 32 is no day, so it is refused, and after the reset nothing is remembered.
    EXPECT_EQ(CompleteDate(QStringLiteral("32"), Fallback, clock), Fallback);
    EXPECT_EQ(LastDateText(), "");
}

} // namespace
