/*
 * Checks the lookup calls of the stock libraries on the fixed demo company of
 * fixtures::CompanyTest, with each library object created by name through us(). Items are found by
 * number or EAN, and a found item becomes the current item that later property reads use; single
 * properties and base-unit factors are also read by item number. Storages and locations are listed
 * by SQL condition text, locations are created and deleted under refusal rules, and stock
 * positions are created or found again. The item group list is read whole and by parent.
 */
#include "host/core/Error.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_lagerh.h"
#include "host/stock/qf_vare.h"
#include "host/stock/qf_vareGrp.h"
#include "host/stock/storageC.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

using host::Amount;
using host::text::Array2D;

namespace {

// Wraps a whole number of units as an Amount, for ids and factors alike.
Amount units(qint64 n) { return Amount::fromUnits(n); }

// Column c of every row after the field names.
QStringList column(const Array2D& list, int c)
{
    QStringList values;
    for (qsizetype r = 1; r < list.size(); ++r)
        values << list.at(r).value(c);
    return values;
}

using Items = fixtures::CompanyTest;

TEST_F(Items, FoundByItemNumberOrByEanBecomesTheCurrentItem)
{
    auto vare = us().create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));
    // An out-parameter; it starts true so the test can see that the call writes false.
    bool byEan = true;
    // Found by item number: byEan becomes false, and the item becomes current.
    EXPECT_TRUE(vare->DoesArticleExistEx3(QStringLiteral("1001"), byEan, true));
    EXPECT_FALSE(byEan);
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("varenavn1")), QStringLiteral("Kaffe filtermalt 250 g"));

    // Found by EAN: the current item becomes 1002, and its unit, base unit and factor can then be
    // read.
    EXPECT_TRUE(vare->DoesArticleExistEx3(QStringLiteral("7038010000012"), byEan, true));
    EXPECT_TRUE(byEan);
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("varenr")), QStringLiteral("1002"));
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("enhet")), QStringLiteral("KRT"));
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("base_unit")), QStringLiteral("STK"));
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("omregningsfaktor")), QStringLiteral("12"));

    // A miss keeps the item found before.
    EXPECT_FALSE(vare->DoesArticleExistEx3(QStringLiteral("finnes ikke"), byEan, true));
    // A miss still writes byEan.
    EXPECT_FALSE(byEan);
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("varenr")), QStringLiteral("1002"));

    EXPECT_TRUE(vare->DoesArticleExistEx(QStringLiteral("7038010000012"), true));
    // An empty text finds nothing, and a text with quotes in it matches no item.
    EXPECT_FALSE(vare->DoesArticleExistEx(QString(), true));
    EXPECT_FALSE(vare->DoesArticleExistEx(QStringLiteral("1001' or '1'='1"), true));
}

TEST_F(Items, ExpiredItemsAreFoundOnlyWhenAskedFor)
{
    auto vare = us().create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));
    EXPECT_TRUE(vare->DoesArticleExistEx(QStringLiteral("2002"), true));
    // The second argument decides whether the expired item 2002 can be found.
    EXPECT_FALSE(vare->DoesArticleExistEx(QStringLiteral("2002"), false));
}

TEST_F(Items, NoCurrentItemGivesEmptyProperties)
{
    auto vare = us().create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));
    // With no current item, a known property reads as empty, but an unknown property name still
    // throws.
    EXPECT_EQ(vare->GetPropertyOnCurrent(QStringLiteral("varenr")), QString());
    EXPECT_THROW(vare->GetPropertyOnCurrent(QStringLiteral("pris")), host::Error);
}

TEST_F(Items, PropertiesByItemNumber)
{
    auto vare = us().create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));
    EXPECT_EQ(vare->GetProperty(QStringLiteral("2001"), QStringLiteral("varenavn1")), QStringLiteral("Treskrue 4x40"));
    EXPECT_EQ(vare->GetProperty(QStringLiteral("2001"), QStringLiteral("omregningsfaktor")), QStringLiteral("200"));
    EXPECT_EQ(vare->GetProperty(QStringLiteral("9001"), QStringLiteral("lagertype")), QStringLiteral("3"));
    // An unknown item gives an empty value instead of throwing.
    EXPECT_EQ(vare->GetProperty(QStringLiteral("9999"), QStringLiteral("varenavn1")), QString());
    // An unknown property name throws even for an existing item.
    EXPECT_THROW(vare->GetProperty(QStringLiteral("2001"), QStringLiteral("pris")), host::Error);
}

TEST_F(Items, BaseUnitsInAUnit)
{
    auto vare = us().create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));
    struct Case {
        const char* unit;
        const char* item;
        qint64 expected;
    } cases[] = {
        {"KRT", "1002", 12},   // from the item's units
        {"STK", "1002", 1},
        {"krt", "1002", 12},   // units compare without case
        {"PAK", "2001", 200},  // the item's own unit and factor
        {"ESKE", "2001", 2000},
        {"STK", "2001", 1},    // its base unit
        {"STK", "1001", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vare->GetBaseUnitAmount(QString::fromLatin1(c.unit), QString::fromLatin1(c.item)), units(c.expected))
            << c.unit << " " << c.item;
    // A unit the item does not have throws, and so does an unknown item.
    EXPECT_THROW(vare->GetBaseUnitAmount(QStringLiteral("PALL"), QStringLiteral("2001")), host::Error);
    EXPECT_THROW(vare->GetBaseUnitAmount(QStringLiteral("STK"), QStringLiteral("9999")), host::Error);
}

using StorageAdmin = fixtures::CompanyTest;

TEST_F(StorageAdmin, ListsOfStoragesAndLocationsByCondition)
{
    auto adm = us().create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_lageradmlib.qf_lageradm"));
    // With no arguments getlist lists the storages in id order, with the header row first.
    const Array2D all = adm->getlist();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.front().mid(0, 2), (QStringList{"id", "navn"}));
    EXPECT_EQ(column(all, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(all, 1), (QStringList{"Hovedlager", "Butikk", "Ytterlager"}));
    EXPECT_EQ(column(all, 2), (QStringList{"3", "1", "0"}));

    struct Case {
        const char* condition;
        bool locations;
        QStringList ids;
    } cases[] = {
        {"id in (select lager from c..varelager where vareident = '2001')", false, {"1", "3"}},
        {"id in (select lager from c..varelager where vareident = 'ingen')", false, {}},
        {" lagerid = 1", true, {"1", "2", "3"}},
        {" lagerid = 1 and id in (select lokasjonid from c..varelager where vareident = '1001')", true, {"1"}},
        {" Lagerid = 3", true, {}},
        {" lagerid = 0 or lagerid is null ", true, {"5"}},
        {"", true, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        // The header row comes back even when no row matches, so the list is never empty.
        const Array2D list = adm->getlist(QString::fromLatin1(c.condition), c.locations);
        ASSERT_FALSE(list.isEmpty()) << c.condition;
        EXPECT_EQ(list.front().value(0), QStringLiteral("id")) << c.condition;
        EXPECT_EQ(column(list, 0), c.ids) << c.condition;
    }
    const Array2D located = adm->getlist(QStringLiteral(" lagerid = 1"), true);
    // The locations of storage 1 with their names, each with storage 1 in the third column.
    EXPECT_EQ(column(located, 1), (QStringList{"A-01", "A-02", "B-01"}));
    EXPECT_EQ(column(located, 2), (QStringList{"1", "1", "1"}));
}

TEST_F(StorageAdmin, NewLocationsAndDeletingThem)
{
    auto adm = us().create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"));
    // Returns the new location's id, or 0 on a refusal, which also sets m_error.
    const qint32 id = adm->CreateNewLocation(QStringLiteral("C-01"), 1);
    ASSERT_GT(id, 0) << adm->m_error().toStdString();
    // The new location comes last in the list.
    EXPECT_EQ(column(adm->getlist(QStringLiteral(" lagerid = 1"), true), 1), (QStringList{"A-01", "A-02", "B-01", "C-01"}));

    struct Refusal {
        const char* name;
        qint32 storage;
    } refusals[] = {{"", 1}, {"   ", 1}, {"c-01", 1}, {"A-01", 1}, {"D-01", 99}, {"D\t01", 1}};
    for (const Refusal& r : refusals) {
        EXPECT_EQ(adm->CreateNewLocation(QString::fromLatin1(r.name), r.storage), 0) << r.name;
        EXPECT_FALSE(adm->m_error().isEmpty()) << r.name;
    }
    // Names must be unique only within a storage, so A-01 is accepted in storage 2.
    EXPECT_GT(adm->CreateNewLocation(QStringLiteral("A-01"), 2), 0); // another storage may use the name

    // Takes the id as an Amount.
    adm->DeleteLocation(units(id));
    EXPECT_EQ(column(adm->getlist(QStringLiteral(" lagerid = 1"), true), 1), (QStringList{"A-01", "A-02", "B-01"}));
    // A location that stock positions use stays.
    EXPECT_THROW(adm->DeleteLocation(units(1)), host::Error);
    EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = 1")).toLongLong(), 1);
}

TEST_F(StorageAdmin, NewStockPositions)
{
    auto lagerh = us().create<host::qf_lager::qf_lagerh>(QStringLiteral("qf_lager.qf_lagerh"));
    auto stock = us().create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));

    // Arguments are item, storage and location; the return value is the position id.
    const qint32 created = lagerh->CreateStorageLocation(QStringLiteral("1001"), units(1), units(3));
    ASSERT_GT(created, 7) << lagerh->m_error().toStdString();
    // The new position is the highest id for that item, storage and location, and it starts with
    // inn minus ut at zero.
    EXPECT_EQ(stock->GetHighestStorageID(units(1), units(3), QStringLiteral("1001")), created);
    EXPECT_EQ(company.innMinusUt(created), Amount());

    // Asked again, the same position comes back.
    EXPECT_EQ(lagerh->CreateStorageLocation(QStringLiteral("1001"), units(1), units(3)), created);
    // An existing position is returned instead of a new one; for item 1001 in storage 1 at
    // location 1 that is position 1.
    EXPECT_EQ(lagerh->CreateStorageLocation(QStringLiteral("1001"), units(1), units(1)), 1);

    // Location 0 gives a position without a location; storage 0 and location 0 give one with no
    // storage at all.
    const qint32 unlocated = lagerh->CreateStorageLocation(QStringLiteral("1001"), units(3), units(0));
    ASSERT_GT(unlocated, 0);
    EXPECT_TRUE(stock->DoesItemExistInNullLocation(QStringLiteral("1001"), 3));
    const qint32 nowhere = lagerh->CreateStorageLocation(QStringLiteral("2001"), units(0), units(0));
    ASSERT_GT(nowhere, 0);
    EXPECT_TRUE(stock->DoesItemExistInNullStore(QStringLiteral("2001")));

    struct Refusal {
        const char* item;
        int storage, location;
    } refusals[] = {
        {"9999", 1, 1},  // no such item
        {"9001", 1, 1},  // keeps no stock
        {"1001", 9, 0},  // no such storage
        {"1001", 1, 4},  // K-01 is in another storage
        {"1001", 1, 99}, // no such location
    };
    // The row count is taken before the refusals; the check after them shows that no refused call
    // wrote a row.
    const qint64 positions = company.scalar(QStringLiteral("select count(*) from c..varelager")).toLongLong();
    for (const Refusal& r : refusals) {
        EXPECT_EQ(lagerh->CreateStorageLocation(QString::fromLatin1(r.item), units(r.storage), units(r.location)), 0) << r.item;
        EXPECT_FALSE(lagerh->m_error().isEmpty()) << r.item;
    }
    EXPECT_EQ(company.scalar(QStringLiteral("select count(*) from c..varelager")).toLongLong(), positions);
}

using ItemGroups = fixtures::CompanyTest;

TEST_F(ItemGroups, AllGroupsAndTheChildrenOfOne)
{
    auto groups = us().create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
    // GetGroupList with no condition lists every group by code, after the header row kode, navn,
    // parentgroup.
    const Array2D all = groups->GetGroupList();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.front(), (QStringList{"kode", "navn", "parentgroup"}));
    EXPECT_EQ(column(all, 0), (QStringList{"10", "11", "111", "12", "20", "21"}));
    EXPECT_EQ(column(groups->GetGroupList(QStringLiteral(" parentgroup = '10'")), 0), (QStringList{"11", "12"}));
    EXPECT_EQ(column(groups->GetGroupList(QStringLiteral(" parentgroup = '11'")), 1), (QStringList{"Kaffe"}));
    // A group without children gives only the header row.
    EXPECT_TRUE(column(groups->GetGroupList(QStringLiteral(" parentgroup = '111'")), 0).isEmpty());
}

} // namespace
