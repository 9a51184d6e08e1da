/*
 * Builds one large demo company for the whole suite and checks that its rows keep the sums and
 * shapes the builder is meant to produce, querying it with host SQL through the fixture's scalar.
 * SetUpTestSuite creates the shared company before the first test and TearDownTestSuite deletes it
 * after the last, so the tests only read it. The one test that tries to build into it again also
 * checks that nothing changed. Smaller companies, built into temporary SQLite files, are reduced
 * to a SHA-256 digest of every table to show that equal seed and login give identical content.
 */
#include "host/db/Database.h"
#include "host/db/DemoCompany.h"
#include "host/db/Schema.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using host::Amount;

namespace {

class DemoCompany : public ::testing::Test {
protected:
    // The first two numbers are the position and movement counts that HasTheSizeAskedFor checks;
    // the company is built once and shared by every test in the suite.
    static void SetUpTestSuite() { company = new fixtures::Company(1500, 15000, 7); }
    static void TearDownTestSuite()
    {
        delete company;
        company = nullptr;
    }
    static fixtures::Company* company;

    // Runs a host statement that yields one number and reads it as a 64-bit count.
    static qint64 count(const QString& hostSql) { return company->scalar(hostSql).toLongLong(); }
};

// Null until SetUpTestSuite runs, and reset to null after TearDownTestSuite deletes it.
fixtures::Company* DemoCompany::company = nullptr;

// Every row of every table, in a fixed order, as one digest.
QByteArray contentDigest(host::db::Database& database)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Tables are hashed in this listed order with each table's name before its rows, so the same
    // rows under another table change the digest.
    const QStringList tables{"firma", "brukere", "StoreToUser", "varegruppe", "varer", "vareenhet", "EAN_NR", "VarePakning",
                             "lager", "varelokasjon", "varelager", "leveringslinje", "VareReservasjon"};
    for (const QString& table : tables) {
        // Ordering by the first two columns makes the row order, and so the digest, independent of
        // how the rows happen to be stored.
        const host::db::Rows rows = database.query(QStringLiteral("select * from %1 order by 1, 2").arg(table));
        hash.addData(table.toUtf8());
        for (const QVariantList& row : rows.rows) {
            for (const QVariant& value : row)
                hash.addData((value.isNull() ? QStringLiteral("<null>") : value.toString()).toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    return hash.result();
}

QByteArray buildAndDigest(quint64 seed, const QString& login)
{
    // dir is declared before database, so by reverse destruction order the database handle goes
    // away before the temporary directory is removed.
    QTemporaryDir dir;
    auto database = host::db::openDatabase(dir.filePath(QStringLiteral("d.sqlite")), host::db::OpenMode::Create);
    host::db::createSchema(*database);
    host::db::DemoOptions options;
    // Sizes and anchor are fixed, so the seed and login are the only inputs that vary between
    // calls.
    options.positions = 300;
    options.movements = 3000;
    options.seed = seed;
    options.anchor = QDate(2024, 5, 6);
    options.login = login;
    host::db::buildDemoCompany(*database, options);
    return contentDigest(*database);
}

TEST_F(DemoCompany, HasTheSizeAskedFor)
{
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..varelager")), 1500);
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..leveringslinje")), 15000);
}

TEST_F(DemoCompany, EveryPositionsInMinusOutIsTheSumOfItsLines)
{
    // Positions with no lines fall back to a sum of 0 through isnull; any position whose inn minus
    // ut differs from the sum of its lines' antall is counted, and there must be none.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from c..varelager as vl where isnull(vl.inn,0) - isnull(vl.ut,0) <>"
                  " (select isnull(sum(ll.antall),0) from c..leveringslinje as ll where ll.varelagerid = vl.id)")),
              0);
    // Neither inn nor ut may be negative, even where inn minus ut is.
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..varelager where inn < 0 or ut < 0")), 0);
}

TEST_F(DemoCompany, ReservedIsTheSumOfTheReservations)
{
    // At least one reservation must exist, or the sum check below would pass trivially.
    EXPECT_GT(count(QStringLiteral("select count(*) from c..VareReservasjon")), 0);
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from c..varelager as vl where isnull(vl.reservert,0) <>"
                  " (select isnull(sum(r.antall),0) from c..VareReservasjon as r where r.LagerID = vl.id)")),
              0);
}

TEST_F(DemoCompany, EarlierCountsMatchTheBooksAtTheirMoment)
{
    // Lines with pickid -997 and with -998 must both occur, or the checks below would pass on no
    // rows.
    EXPECT_GT(count(QStringLiteral("select count(*) from c..leveringslinje where pickid = -997")), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from c..leveringslinje where pickid = -998")), 0);
    // A past-moment count was registered after the moment it counts for.
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..leveringslinje where pickid = -998 and dato <= transdato")), 0);
    // A count line's Total must equal the sum of antall over its position's lines whose moment,
    // transdato or else dato, is at or before the count's transdato. The count line itself meets
    // that test, so its own antall is part of the sum.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from c..leveringslinje as c where c.pickid in (-997, -998) and c.Total <>"
                  " (select sum(ll.antall) from c..leveringslinje as ll where ll.varelagerid = c.varelagerid"
                  " and isnull(ll.transdato, ll.dato) <= c.transdato)")),
              0);
}

TEST_F(DemoCompany, MovementsLieInTheYearBeforeItsDay)
{
    // The effective moment, transdato or else dato, must lie from 06.05.2023 up to but not
    // including 06.05.2024, both as the host reads these literals.
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..leveringslinje where isnull(transdato,dato) >= cast('06.05.2024' as datetime)"
                                   " or isnull(transdato,dato) < cast('06.05.2023' as datetime)")),
              0);
    // Some lines have no transdato, so the dato fallback above is actually exercised.
    EXPECT_GT(count(QStringLiteral("select count(*) from c..leveringslinje where transdato is null")), 0);
}

TEST_F(DemoCompany, HoldsEveryKindOfPlaceItemAndUnit)
{
    struct Check {
        const char* what;
        const char* sql;
    } checks[] = {
        {"the company", "select count(*) from c..firma where navn = 'Demo Handel AS'"},
        {"the user who opens it", "select count(*) from c..brukere where brukernavn = 'tester'"},
        {"the demo user", "select count(*) from c..brukere where brukernavn = 'demo'"},
        {"a user's storage", "select count(*) from c..StoreToUser"},
        {"a carton of 12", "select count(*) from c..varer where enhet = 'KRT' and omregningsfaktor = 12 and basisenhet = 'STK'"},
        {"its units", "select count(*) from c..vareenhet where enhet = 'KRT' and antall_basis = 12"},
        {"EAN codes", "select count(*) from c..EAN_NR"},
        {"a pallet", "select count(*) from c..VarePakning"},
        {"a storage without locations",
         "select count(*) from c..lager as l where not exists (select 1 from c..varelokasjon as k where k.lagerid = l.id)"},
        {"positions there", "select count(*) from c..varelager where lager = 4"},
        {"positions without storage", "select count(*) from c..varelager where lager = 0 and lokasjonid = 0"},
        {"positions without location in a storage with locations", "select count(*) from c..varelager where lager = 1 and lokasjonid is null"},
        {"a location without storage", "select count(*) from c..varelokasjon where lagerid is null"},
        {"a subgroup of a subgroup",
         "select count(*) from c..varegruppe as g inner join c..varegruppe as p on p.kode = g.overgruppe where p.overgruppe is not null"},
        {"a non-stock item", "select count(*) from c..varer where lagertype = 3"},
        {"an expired item with stock positions",
         "select count(*) from c..varer as v where v.utgaatt <> 0 and exists (select 1 from c..varelager as vl where vl.vareident = v.varenr)"},
        {"negative stock", "select count(*) from c..varelager where inn - ut < 0"},
        {"no stock", "select count(*) from c..varelager where inn - ut = 0"},
        {"quarter kilos", "select count(*) from c..leveringslinje where antall <> round(antall, 0)"},
        {"Norwegian letters", "select count(*) from c..varer where varenavn1 like '%ø%' or varenavn1 like '%å%'"},
    };
    // Each check needs at least one matching row, and its description is streamed into the failure
    // message.
    for (const Check& c : checks)
        EXPECT_GT(count(QString::fromUtf8(c.sql)), 0) << c.what;
    // Items with lagertype 3 exist per the list above but must have no positions at all.
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..varelager as vl inner join c..varer as v on v.varenr = vl.vareident"
                                   " where v.lagertype = 3")),
              0);
}

TEST_F(DemoCompany, SameSeedSameCompany)
{
    // The digest covers every listed table, so an equal digest means equal content, and a
    // different seed must change at least one value.
    const QByteArray first = buildAndDigest(11, QStringLiteral("kari"));
    EXPECT_EQ(buildAndDigest(11, QStringLiteral("kari")), first);
    EXPECT_NE(buildAndDigest(12, QStringLiteral("kari")), first);
}

TEST_F(DemoCompany, IsOnlyBuiltIntoAnEmptyCompany)
{
    // Building into the already filled shared company must throw DbError; the count after it shows
    // the failed build left the positions as they were.
    EXPECT_THROW(host::db::buildDemoCompany(company->us().database(), {}), host::db::DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from c..varelager")), 1500);
}

TEST_F(DemoCompany, ATinyCompanyStillHasEveryKindOfPlace)
{
    // Seven positions spread over six distinct lager values, so even a tiny company places almost
    // every position in a different kind of place.
    fixtures::Company tiny(7, 20, 3);
    EXPECT_EQ(tiny.scalar(QStringLiteral("select count(*) from c..varelager")).toLongLong(), 7);
    EXPECT_EQ(tiny.scalar(QStringLiteral("select count(distinct lager) from c..varelager")).toLongLong(), 6);
    EXPECT_EQ(tiny.scalar(QStringLiteral("select count(*) from c..leveringslinje")).toLongLong(), 20);
}

} // namespace
