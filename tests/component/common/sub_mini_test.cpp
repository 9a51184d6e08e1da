/*
 * Tests the SubMini helpers: lookups in layout tables by column name and key, message texts with
 * line breaks and placeholders, the ToAmount, ToLong and ToDateOr conversions, MaxOf, GetField and
 * FileExists. ToAmount reads the current host number format, so the fixture saves that format,
 * sets a comma as decimal separator before each test and restores the saved one afterwards. The
 * table helper writes tables with '|' between cells and ';' between rows.
 */
#include "component/common/SubMini.h"

#include "host/core/NumberFormat.h"
#include "host/text/TextTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace component;
using host::Amount;

namespace {

const QChar CR(13);

// Replaces '|' with the cell separator QChar(6) and ';' with the row separator QChar(7).
TextTable table(QString text)
{
    return TextTable(text.replace(QLatin1Char('|'), QChar(6)).replace(QLatin1Char(';'), QChar(7)));
}

class SubMini : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = host::NumberFormat::current();
        host::NumberFormat::setCurrent({QLatin1Char(',')});
    }
    void TearDown() override { host::NumberFormat::setCurrent(saved); }
    host::NumberFormat saved;
};

TEST_F(SubMini, LookupsByColumnNameAndKey)
{
    // Row 1 is the header, so cmb1 is row 2, cmb2 row 3 and empty row 4.
    const TextTable t = table("name|label|id;cmb1|Start på dagen|00:00:00;cmb2|Slutt på dagen|23:59:59;empty||");
    struct Case {
        const char* keyColumn;
        const char* key;
        const char* valueColumn;
        const char* value;
        int row;
    } cases[] = {
        {"name", "cmb2", "id", "23:59:59", 3},
        {"label", "Start på dagen", "id", "00:00:00", 2},
        {"name", "cmb3", "id", "", 0},
        {"nosuch", "cmb1", "id", "", 0},
        {"name", "cmb1", "nosuch", "", 2},
        {"name", "CMB1", "label", "", 0},
        {"name", "empty", "label", "", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookupValue(c.keyColumn, QString::fromUtf8(c.key), c.valueColumn, t), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(FindKeyRow(c.keyColumn, QString::fromUtf8(c.key), t), c.row) << c.key;
    }
    EXPECT_EQ(GetColumnValue("id", 3, t), "23:59:59");
    EXPECT_EQ(GetColumnValue("nosuch", 3, t), "");
    // A row past the end reads as empty instead of failing.
    EXPECT_EQ(GetColumnValue("id", 99, t), "") << "the empty line below the last one";
    EXPECT_EQ(LookupValue("name", "x", "label", TextTable()), "");
}

TEST_F(SubMini, GetMessageTurnsBackslashNIntoOneCarriageReturn)
{
    // The raw string keeps "\n" as a backslash and an n, which GetMessage replaces with one CR
    // each, a trailing one included.
    const TextTable t = table(R"(name|label;two|Første\nAndre;plain|Lagertelling;trail|Slutt\n;none|)");
    EXPECT_EQ(GetMessage("two", t), QString::fromUtf8("Første") + CR + "Andre");
    EXPECT_EQ(GetMessage("trail", t), QStringLiteral("Slutt") + CR);
    EXPECT_EQ(GetMessage("plain", t), "Lagertelling");
    EXPECT_EQ(GetMessage("none", t), "");
    EXPECT_EQ(GetMessage("missing", t), "") << "a key the layout lacks gives an empty text";
}

TEST_F(SubMini, GetMessageOrFillsDefaultsAndPlaceholders)
{
    // Stored texts win over the default; an empty parameter leaves its placeholder, as "host"
    // keeps "%1".
    const TextTable t = table("name|label;error_item_not_in_store|Varenummer %1 ikke funnet på lager %2;host|Fra verten %1");
    struct Case {
        const char* key;
        const char* defaultText;
        const char* p1;
        const char* p2;
        QString expected;
    } cases[] = {
        {"error_item_not_in_store", "unused", "A-100", "2", QString::fromUtf8("Varenummer A-100 ikke funnet på lager 2")},
        {"host", "unused", "", "x", QStringLiteral("Fra verten %1")},
        {"missing", "Varenummer %1 finnes ikke.", "77", "", QStringLiteral("Varenummer 77 finnes ikke.")},
        {"missing", R"(Linje 1\nLinje 2 %2)", "", "9", QStringLiteral("Linje 1") + CR + "Linje 2 9"},
        {"missing", "%1 og %1", "a", "", QStringLiteral("a og a")},
        {"missing", "", "a", "b", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMessageOr(t, c.key, QString::fromUtf8(c.defaultText), QString::fromUtf8(c.p1), QString::fromUtf8(c.p2)),
                  c.expected)
            << c.key << " " << c.defaultText;
}

// raw counts ten-thousandths: "12" gives 120000, and "1,23456" rounds to 12346; blanks are
// trimmed, trailing letters give 0, and true reads as -1.
TEST_F(SubMini, ToAmountReadsTheSystemNumberFormatAndGivesZeroOtherwise)
{
    struct Case {
        QVariant value;
        int64_t raw;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("12"), 120000},
        {QStringLiteral("12,5"), 125000},
        {QStringLiteral("-0,0001"), -1},
        {QStringLiteral("1,23456"), 12346},
        {QStringLiteral(" 7 "), 70000},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("12abc"), 0},
        {QVariant(), 0},
        {QVariant(qlonglong(3)), 30000},
        {QVariant(2.5), 25000},
        {QVariant(true), -10000},
        // The edge of the range: the largest figure reads, one past it is no number.
        {QStringLiteral("922337203685477,5807"), INT64_MAX},
        {QStringLiteral("-922337203685477,5807"), -INT64_MAX},
        {QStringLiteral("922337203685477,5808"), 0},
        {QStringLiteral("922337203685478"), 0},
        {QStringLiteral("922337203685479"), 0},
        {QVariant(1e300), 0},
        {QVariant(-9.3e14), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToAmount(c.value).raw(), c.raw) << c.value.toString().toStdString();

    // With a point as separator, "12.5" reads while the comma is no longer accepted; TearDown
    // restores the format afterwards.
    host::NumberFormat::setCurrent({QLatin1Char('.')});
    EXPECT_EQ(ToAmount(QStringLiteral("12.5")).raw(), 125000);
    EXPECT_EQ(ToAmount(QStringLiteral("12,5")).raw(), 0) << "a comma is no decimal separator here";
}

TEST_F(SubMini, ToAmountReadsBackWhatAmountWrites)
{
    // Each Amount written with toString under the comma format must read back to the same raw
    // value.
    for (int64_t raw : {int64_t(0), int64_t(1), int64_t(-123456789), int64_t(98765)}) {
        const Amount a = Amount::fromRaw(raw);
        EXPECT_EQ(ToAmount(a.toString()), a) << raw;
    }
}

TEST_F(SubMini, ToLongGivesA32BitIntegerOrZero)
{
    struct Case {
        QVariant value;
        qint32 expected;
    } cases[] = {
        {QStringLiteral("42"), 42},
        {QStringLiteral("-7"), -7},
        {QStringLiteral("3,7"), 4},
        {QStringLiteral("2,5"), 2},
        {QStringLiteral("3,5"), 4},
        {QStringLiteral("-2,5"), -2},
        {QStringLiteral("-3,5"), -4},
        {QStringLiteral(""), 0},
        {QStringLiteral("x1"), 0},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), 0},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
        {QVariant(qlonglong(5)), 5},
        {QVariant(99.4), 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToLong(c.value), c.expected) << c.value.toString().toStdString();
}

// Strings are parsed as day.month.year or day/month/year with an optional time; a QDateTime passes
// through, and an impossible date such as 31.02 falls back to the second argument, itself
// converted the same way.
TEST_F(SubMini, ToDateOrFallsBack)
{
    const QDateTime may6(QDate(2024, 5, 6), QTime(0, 0));
    EXPECT_EQ(ToDateOr(QStringLiteral("06.05.2024"), QVariant()), may6);
    EXPECT_EQ(ToDateOr(QStringLiteral("6/5/24 14:05"), QVariant()), QDateTime(QDate(2024, 5, 6), QTime(14, 5)));
    EXPECT_EQ(ToDateOr(QDateTime(QDate(2024, 1, 2), QTime(8, 0)), may6), QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
    EXPECT_EQ(ToDateOr(QStringLiteral("31.02.2024"), QDate(2024, 5, 6)), may6);
    EXPECT_EQ(ToDateOr(QStringLiteral("abc"), QStringLiteral("06.05.2024")), may6);
    // When neither value converts, the result is an invalid QDateTime.
    EXPECT_FALSE(ToDateOr(QStringLiteral("abc"), QStringLiteral("def")).isValid());
}

// Works for plain integers and Amount alike; on equal values the first is returned.
TEST_F(SubMini, MaxOfPrefersTheFirstOnATie)
{
    EXPECT_EQ(MaxOf(1, 0), 1);
    EXPECT_EQ(MaxOf(0, 1), 1);
    EXPECT_EQ(MaxOf(1, 1), 1);
    EXPECT_EQ(MaxOf(Amount::fromUnits(-2), Amount::fromUnits(-3)), Amount::fromUnits(-2));
}

// Fields count from 1; an empty field, index 0 or an index past the end gives the default, a
// separator may be several characters, and an empty separator returns the whole text.
TEST_F(SubMini, GetFieldGivesTheDefaultForEmptyOrMissingFields)
{
    struct Case {
        const char* text;
        int n;
        const char* sep;
        const char* expected;
    } cases[] = {
        {"a;b;c", 1, ";", "a"},
        {"a;b;c", 3, ";", "c"},
        {"a;;c", 2, ";", "def"},
        {"a;b;c", 4, ";", "def"},
        {"a;b;c", 0, ";", "def"},
        {"", 1, ";", "def"},
        {"a;b;", 3, ";", "def"},
        {"a, b", 2, ", ", "b"},
        {"abc", 1, "", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.text, "def", c.n, c.sep), c.expected) << c.text << " #" << c.n;
}

// The file is created between the two checks, so the second must see it; empty and blank paths
// count as missing.
TEST_F(SubMini, FileExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("telling.csv");
    EXPECT_FALSE(FileExists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(QStringLiteral("   ")));
}

} // namespace
