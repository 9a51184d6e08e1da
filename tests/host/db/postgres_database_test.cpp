// A company on a PostgreSQL server: reading the target, keeping the password
// out of sight, the schema as the company, typed results, transactions; and
// text comparison and LIKE, which must give the host server's answers on
// either backend.
#include "TestCompany.h"

#include "host/core/Amount.h"
#include "host/db/PostgresAddress.h"
#include "host/db/PostgresDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using dbtest::messageOf;
using host::db::Backend;
using host::db::DbError;
using host::db::OpenMode;
using host::db::PostgresDatabase;

TEST(ServerAddress, TheSchemaIsOursAndThePasswordIsNeverShown)
{
    struct Case {
        const char* target;
        const char* libpq;
        const char* schema;
        const char* display;
    } cases[] = {
        {"host=/run/postgresql dbname=lager schema=firma7", "host=/run/postgresql dbname=lager ", "firma7",
         "host=/run/postgresql dbname=lager schema=firma7"},
        {"schema = 'Firma 7' dbname=lager", " dbname=lager", "Firma 7", "schema = 'Firma 7' dbname=lager"},
        {"host=db password='a b\\'c' dbname=x", "host=db password='a b\\'c' dbname=x", "",
         "host=db password=******** dbname=x"},
        {"postgresql://ola:hemmelig@server:5433/lager?schema=firma7&sslmode=require",
         "postgresql://ola:hemmelig@server:5433/lager?sslmode=require", "firma7",
         "postgresql://ola:********@server:5433/lager?schema=firma7&sslmode=require"},
        {"postgres://server/lager?password=hemmelig&schema=%C3%A6", "postgres://server/lager?password=hemmelig", "æ",
         "postgres://server/lager?password=********&schema=%C3%A6"},
        {"postgresql://ola@server/lager", "postgresql://ola@server/lager", "", "postgresql://ola@server/lager"},
    };
    for (const Case& c : cases) {
        const host::db::PostgresAddress address = host::db::parsePostgresAddress(QString::fromUtf8(c.target));
        EXPECT_EQ(address.libpq, QString::fromUtf8(c.libpq)) << c.target;
        EXPECT_EQ(address.schema, QString::fromUtf8(c.schema)) << c.target;
        EXPECT_EQ(address.display, QString::fromUtf8(c.display)) << c.target;
    }
    EXPECT_THROW(host::db::parsePostgresAddress("host=db dbname"), DbError);
}

TEST(ServerAddress, AServerThatCannotBeReachedIsNamedWithoutThePassword)
{
    for (const char* target : {"host=/finnes/ikke password=hemmelig1 dbname=lager schema=firma",
                               "postgresql://ola:hemmelig1@localhost:1/lager?schema=firma"}) {
        const QString message = messageOf([&] { host::db::openDatabase(QString::fromUtf8(target)); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Firmadatabasen ") + host::db::maskPassword(target) +
                                       QStringLiteral(" kan ikke åpnes: ")))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("hemmelig1"))) << message.toStdString();
    }
}

// ---- on the test cluster ----------------------------------------------------

class PostgresCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (fixtures::testBackend() != Backend::Postgres)
            GTEST_SKIP() << "Gjelder bare en firmadatabase på PostgreSQL (kjøres som pg.-testen)";
        company = std::make_unique<dbtest::Company>();
    }
    PostgresDatabase& database() { return dynamic_cast<PostgresDatabase&>(company->database()); }

    std::unique_ptr<dbtest::Company> company;
};

TEST_F(PostgresCompany, TheSchemaIsTheCompany)
{
    fixtures::TestDatabase other; // a schema of its own, not made yet
    EXPECT_EQ(messageOf([&] { host::db::openDatabase(other.target()); }),
              QStringLiteral("Firmadatabasen %1 finnes ikke").arg(other.target()));
    {
        auto made = host::db::openDatabase(other.target(), OpenMode::Create); // the schema, empty
        EXPECT_EQ(made->query("select current_schema()").rows.front().front().toString(),
                  dynamic_cast<PostgresDatabase&>(*made).schema());
    }
    EXPECT_EQ(messageOf([&] { host::db::openDatabase(other.target()); }),
              QStringLiteral("Firmadatabasen %1 er ikke en gyldig firmadatabase").arg(other.target()));

    // Two companies in one database keep apart.
    auto again = host::db::openDatabase(company->path());
    EXPECT_EQ(again->query("select count(*) from lager").rows.front().front().toLongLong(), 3);
    EXPECT_EQ(again->connectionString(), company->path());
}

TEST_F(PostgresCompany, APasswordInTheTargetIsMasked)
{
    // The test cluster trusts its socket, so the password is not asked for.
    auto database = host::db::openDatabase(company->path() + QStringLiteral(" password=hemmelig2"));
    EXPECT_FALSE(database->connectionString().contains(QStringLiteral("hemmelig2")));
    EXPECT_TRUE(database->connectionString().contains(QStringLiteral("password=********")));
    EXPECT_EQ(database->query("select count(*) from lager").rows.front().front().toLongLong(), 3);
}

TEST_F(PostgresCompany, ResultsComeTyped)
{
    const auto rows = database().query(
        "select 7::bigint, 2::integer, 5.2500::numeric, 12.0000::numeric, 0.5::float8, true, 'Ærfugl'::text, "
        "'a  '::bpchar, timestamp '2024-05-06 14:05:09', date '2024-05-06', null::text, '\\x00ff'::bytea, "
        "transdato from leveringslinje where id = 1002");
    ASSERT_EQ(rows.rows.size(), 1u);
    const QVariantList& r = rows.rows.front();
    EXPECT_EQ(r[0], QVariant(qlonglong(7)));
    EXPECT_EQ(r[1], QVariant(qlonglong(2)));
    EXPECT_EQ(r[2], QVariant(5.25));
    EXPECT_EQ(r[3], QVariant(qlonglong(12))); // whole, as SQLite's NUMERIC gives it
    EXPECT_EQ(r[4], QVariant(0.5));
    EXPECT_EQ(r[5], QVariant(qlonglong(1)));
    EXPECT_EQ(r[6], QVariant(QStringLiteral("Ærfugl")));
    EXPECT_EQ(r[7].toString().trimmed(), QStringLiteral("a"));
    EXPECT_EQ(r[8], QVariant(QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9))));
    EXPECT_EQ(r[9], QVariant(QDateTime(QDate(2024, 5, 6), QTime(0, 0))));
    EXPECT_TRUE(r[10].isNull());
    EXPECT_EQ(r[11], QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(r[12], QVariant(QDateTime(QDate(2024, 5, 5), QTime(23, 59, 59))));

    // Parameters go in as what they are.
    const auto back = database().query("select $1::numeric, $2, $3, $4::timestamp + interval '1 day'",
                                       {QVariant::fromValue(host::Amount::fromRaw(123456)), qlonglong(-4),
                                        QStringLiteral("tekst"), QDateTime(QDate(2024, 2, 28), QTime(23, 0))});
    EXPECT_EQ(back.rows.front()[0], QVariant(12.3456));
    EXPECT_EQ(back.rows.front()[1], QVariant(qlonglong(-4)));
    EXPECT_EQ(back.rows.front()[2], QVariant(QStringLiteral("tekst")));
    EXPECT_EQ(back.rows.front()[3], QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 0))));

    // Written as for SQLite: ?n outside texts and comments is $n.
    const auto either = database().query("select ?2 + ?1, '?1 ''?2' /* ?3 */ as \"?4\" -- ?5\n", {qlonglong(1), qlonglong(2)});
    EXPECT_EQ(either.rows.front()[0], QVariant(qlonglong(3)));
    EXPECT_EQ(either.rows.front()[1], QVariant(QStringLiteral("?1 '?2")));
    EXPECT_EQ(either.columns.value(1), QStringLiteral("?4"));
}

TEST_F(PostgresCompany, ErrorsNameTheStatementAndAStatementIsPreparedOnce)
{
    const QString message = messageOf([&] { database().query("select nope from lager"); });
    EXPECT_EQ(message, QStringLiteral("Databasefeil: column \"nope\" does not exist i setningen: select nope from lager"));
    const qint64 before = database().preparedCount();
    for (int id = 1; id <= 3; ++id)
        database().query("select navn from lager where id = $1", {id});
    EXPECT_EQ(database().preparedCount(), before + 1);
    // The same text with other kinds of parameters is another statement.
    database().query("select navn from lager where id = $1", {QVariant::fromValue(host::Amount::fromUnits(1))});
    EXPECT_EQ(database().preparedCount(), before + 2);
}

TEST_F(PostgresCompany, NestedTransactionsCommitOnlyAtTheOutermost)
{
    PostgresDatabase& db = database();
    auto storages = [&](host::db::Database& on) { return on.query("select count(*) from lager").rows.front().front().toLongLong(); };
    auto other = host::db::openDatabase(company->path());
    db.begin();
    db.execute("insert into lager (id, navn) values (4, 'Ytre')");
    db.begin();
    db.execute("insert into lager (id, navn) values (5, 'Indre')");
    db.rollback();
    db.begin();
    db.execute("insert into lager (id, navn) values (6, 'Indre 2')");
    db.commit();
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(storages(*other), 3);
    db.commit();
    EXPECT_EQ(storages(*other), 5);
    EXPECT_THROW(db.commit(), DbError);

    // A failed statement spoils the transaction on this server: its commit
    // says so, and nothing of it stays.
    db.begin();
    db.execute("insert into lager (id, navn) values (7, 'Borte')");
    EXPECT_THROW(db.execute("insert into lager (id, navn) values (7, 'Dobbel')"), DbError);
    EXPECT_EQ(messageOf([&] { db.commit(); }),
              QStringLiteral("Databasefeil: transaksjonen ble avbrutt av en feil og er rullet tilbake"));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storages(db), 5);
    // Rows inserted with their own ids leave the next id free.
    EXPECT_NO_THROW(db.execute("insert into lager (navn) values ('Ny')"));
    EXPECT_GT(db.query("select id from lager where navn = 'Ny'").rows.front().front().toLongLong(), 6);
}

TEST_F(PostgresCompany, TheDemoCommandMakesTheSchemaAndTheProgramOpensIt)
{
    fixtures::TestDatabase place;
    QProcess demo;
    demo.start(QStringLiteral(STORAGECOUNT_EXE),
               {"demo", "--positions", "40", "--movements", "200", "--anchor", "2024-05-06", "--db", place.target()});
    ASSERT_TRUE(demo.waitForFinished(60000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    auto opened = host::db::openDatabase(place.target());
    EXPECT_EQ(opened->query("select count(*) from varelager").rows.front().front().toLongLong(), 40);

    QProcess again;
    again.start(QStringLiteral(STORAGECOUNT_EXE), {"demo", "--positions", "40", "--db", place.target()});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_NE(again.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(again.readAllStandardError()).contains(QStringLiteral("finnes allerede")));
}

// ---- the host server's text rules, on the run's backend -------------------

TEST(CompanyText, ComparesAndSortsWithoutCaseWithÆØÅAfterZ)
{
    dbtest::Company company;
    auto& db = company.hostDb();
    EXPECT_EQ(db.select("select id from c..lager where navn = 'BUTIKK øst'").rows.size(), 1u);
    EXPECT_EQ(db.select("select id from c..lager where navn = 'ålesund   '").rows.size(), 1u);
    EXPECT_EQ(db.select("select id from c..lager where navn = ' Ålesund'").rows.size(), 0u); // leading blanks count
    EXPECT_EQ(db.select("select id from c..lager where navn = 'Alesund'").rows.size(), 0u);  // accents count
    QStringList names;
    for (const auto& row : db.select("select navn from c..varelokasjon order by navn").rows)
        names << row.front().toString();
    EXPECT_EQ(names, (QStringList{"A-01", "A-01", "A-02", "B-01", "Løs", "å-hylle"}));
    EXPECT_EQ(db.scalar("select count(distinct vareident) from c..varelager where vareident in ('a-100', 'E-500')").toLongLong(), 2);
    EXPECT_EQ(db.scalar("select count(*) from c..varer where varenr > 'd-400' and varenr < 'Z'").toLongLong(), 1);
}

TEST(CompanyText, LikeAsTheServerReadsIt)
{
    dbtest::Company company;
    struct Case {
        const char* text;
        const char* pattern;
        const char* escape;
        bool matches;
    } cases[] = {
        {"Butikk Øst", "%øst%", "", true},  {"Butikk Øst", "%ost%", "", false}, {"ÆRFUGL", "ær%", "", true},
        {"A-100", "a-1__", "", true},       {"A-100", "a-1_", "", false},       {"A-100", "[a-c]-%", "", true},
        {"D-100", "[a-c]-%", "", false},    {"D-100", "[^a-c]-%", "", true},    {"x[y", "x[y", "", true},
        {"", "%", "", true},                {"abc", "", "", false},             {"50%", "50!%", "", false},
        {"50%", "50!%", "!", true},         {"500", "50!%", "!", false},        {"a.b*c", "a.b*c", "", true},
        {"axb*c", "a.b*c", "", false},      {"a\\b", "a\\b", "", true},         {"(x)|y", "(x)|y", "", true},
        {"ab", "[]a]b", "", true},          {"Å-hylle", "[æøå]-%", "", true},   {"b", "[a-]", "", false},
    };
    for (const Case& c : cases) {
        QString sql = QStringLiteral("select count(*) from c..firma where '%1' like '%2'")
                          .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
        if (*c.escape)
            sql += QStringLiteral(" escape '%1'").arg(QString::fromUtf8(c.escape));
        EXPECT_EQ(company.hostDb().scalar(sql).toLongLong(), c.matches ? 1 : 0) << sql.toStdString();
        EXPECT_EQ(company.hostDb().scalar(QString(sql).replace(QLatin1String(" like "), QLatin1String(" not like "))).toLongLong(),
                  c.matches ? 0 : 1)
            << sql.toStdString();
    }
    // On a column, with a pattern far longer than any name.
    EXPECT_EQ(company.hostDb().select("select id from c..lager where navn like '%ØST'").rows.size(), 1u);
    const QString longPattern = QStringLiteral("%") + QString(20000, QLatin1Char('x')) + QStringLiteral("%");
    EXPECT_TRUE(company.hostDb().select("select id from c..lager where navn like '" + longPattern + "'").rows.empty());
}

TEST(CompanyFunctions, GiveTheHostServersValues)
{
    dbtest::Company company;
    struct Case {
        const char* expression;
        const char* value; // as dbtest::cell writes it
    } cases[] = {
        {"left(navn, 3)", "'Hov'"},
        {"right(navn, 2)", "'er'"},
        {"substring(navn, 2, 3)", "'ove'"},
        {"len(navn + '  ')", "10"},
        {"upper(navn) + '-' + lower('AS')", "'HOVEDLAGER-as'"},
        {"round(7.456, 2)", "7.46"},
        {"cast(7.9 as int) + cast(-7.9 as int)", "0"},
        {"cast('12' as decimal(10,2)) / 8", "1.5"},
        {"isnull(null, 'x')", "'x'"},
        {"year(getdate()) * 10000 + month(getdate()) * 100 + day(getdate())", "20240506"},
        {"datediff(day, '01.05.2024', getdate())", "5"},
        {"dateadd(day, 2, getdate())", "@2024-05-08 14:05:09"},
        {"getdate() - 0.5", "@2024-05-06 02:05:09"},
        {"cast('06.05.2024 23:59:59' as datetime) + 1", "@2024-05-07 23:59:59"},
        {"case when navn like 'h%' then 1 else 0 end", "1"},
        {"(select count(*) from c..varelokasjon vl where vl.lagerid = l.id)", "2"},
    };
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("select %1 from c..lager l where l.id = 1").arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(dbtest::cell(company.hostDb().scalar(sql)), QString::fromUtf8(c.value)) << sql.toStdString();
    }
}

} // namespace
