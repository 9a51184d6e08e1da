// A parameter binds as the same kind on every backend: an integer of any
// width or sign as an integer, never as its text.
#include "TestCompany.h"

#include "host/core/Amount.h"
#include "host/db/BoundValue.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using host::db::BoundKind;
using host::db::DbError;
using host::db::kindOf;

// One C++ integer type held in a QVariant, a name for failure messages, and the qint64 it must
// bind as.
struct IntegerCase {
    const char* type;
    QVariant value;
    qint64 expected;
};

// The cases cover each width, signed and unsigned; uint 4000000000 is above the int range, and the
// qulonglong is the largest value that fits in qint64.
const IntegerCase integers[] = {
    {"bool", QVariant(true), 1},
    {"short", QVariant::fromValue<short>(-7), -7},
    {"ushort", QVariant::fromValue<ushort>(65535), 65535},
    {"int", QVariant(-2), -2},
    {"uint", QVariant(4000000000u), 4000000000},
    {"long", QVariant::fromValue<long>(-3), -3},
    {"ulong", QVariant::fromValue<ulong>(3), 3},
    {"qlonglong", QVariant(Q_INT64_C(-9000000000)), Q_INT64_C(-9000000000)},
    {"qulonglong", QVariant(quint64(std::numeric_limits<qint64>::max())), std::numeric_limits<qint64>::max()},
};

TEST(BoundValue, EveryIntegerTypeIsAnInteger)
{
    for (const IntegerCase& c : integers)
        EXPECT_EQ(kindOf(c.value), BoundKind::Integer) << c.type;
    EXPECT_EQ(kindOf(QVariant()), BoundKind::Null);
    // A QVariant typed quint64 but holding no value counts as Null, not as Integer.
    EXPECT_EQ(kindOf(QVariant(QMetaType::fromType<quint64>())), BoundKind::Null);
    EXPECT_EQ(kindOf(QVariant(2.5)), BoundKind::Real);
    // An Amount has its own kind, separate from Real, and a QDate counts as DateTime.
    EXPECT_EQ(kindOf(QVariant::fromValue(host::Amount::fromUnits(2))), BoundKind::Amount);
    EXPECT_EQ(kindOf(QVariant(QDate(2024, 5, 6))), BoundKind::DateTime);
    EXPECT_EQ(kindOf(QVariant(QByteArray("x"))), BoundKind::Blob);
    // "42" stays Text: the kind follows the QVariant's type, not what the text looks like.
    EXPECT_EQ(kindOf(QVariant(QStringLiteral("42"))), BoundKind::Text);
}

TEST(BoundValue, IntegersComeBackAsIntegersOnTheBackend)
{
    dbtest::Company company;
    for (const IntegerCase& c : integers) {
        // "select ?1" returns the bound value unchanged, so the type of the returned cell shows
        // how it was bound; every case must come back as qlonglong.
        const QVariant back = company.database().query(QStringLiteral("select ?1"), {c.value}).rows.front().front();
        EXPECT_EQ(back.metaType(), QMetaType::fromType<qlonglong>()) << c.type << ": " << back.typeName();
        EXPECT_EQ(back.toLongLong(), c.expected) << c.type;
    }
}

TEST(BoundValue, AnUnsignedIdFindsItsRow)
{
    dbtest::Company company;
    // A quint64 of 2 must match the integer id 2, the row named Butikk Øst.
    const auto rows = company.database().query(QStringLiteral("select navn from lager where id = ?1"),
                                               {QVariant::fromValue<quint64>(2)});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows.front().front().toString(), QStringLiteral("Butikk Øst"));
}

TEST(BoundValue, AnUnsignedNumberBeyondSixtyFourBitsIsRefusedNotWrapped)
{
    dbtest::Company company;
    // One past qint64's maximum, 9223372036854775808, cannot be bound as a signed 64-bit integer,
    // and the DbError message names the number.
    const QVariant tooLarge(quint64(std::numeric_limits<qint64>::max()) + 1);
    try {
        company.database().query(QStringLiteral("select ?1"), {tooLarge});
        // Reached only if the query returned instead of throwing.
        FAIL() << "bound as a wrapped-around number";
    } catch (const DbError& e) {
        EXPECT_STREQ(e.what(), "Tallet 9223372036854775808 er for stort for databasen");
    }
}

} // namespace
