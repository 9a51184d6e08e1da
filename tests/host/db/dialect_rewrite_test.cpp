// What the dialect writes for the backends: a table of host statements and
// the SQL and parameters each becomes, and the statements it refuses.
#include "TestCompany.h"

#include "host/db/Schema.h"
#include "host/db/SqlDialect.h"
#include "host/db/dialect/Catalog.h"

#include <gtest/gtest.h>

namespace {

using host::db::Backend;
using host::db::DbError;
using host::db::SqlDialect;

// The company's catalog, from the real schema.
host::db::dialect::Catalog schemaCatalog()
{
    // The in-memory database lives only long enough for loadCatalog to read the schema from it,
    // and is dropped when the function returns.
    host::db::SqliteDatabase database(QStringLiteral(":memory:"), host::db::OpenMode::Create);
    host::db::createSchema(database);
    return host::db::dialect::loadCatalog(database);
}

// Pairs a fixed clock with a dialect for one backend and date order. clock is declared before
// dialect, so it is already constructed when dialect is built from it.
struct Rewriter {
    host::Clock clock;
    SqlDialect dialect;
    explicit Rewriter(Backend backend, const QString& order = QStringLiteral("dmy")) : dialect(backend, clock, order)
    {
        // With the clock fixed, getdate() binds the same moment as Now in every case.
        clock.setFixed(dbtest::Company::now());
        // Loaded once for every Rewriter in the test binary. The lambda can use it without a
        // capture because it has static storage, and it returns a copy on each call.
        static const host::db::dialect::Catalog catalog = schemaCatalog();
        dialect.setCatalogLoader([] { return catalog; });
    }
};

// One row holds the host text, the backend SQL expected from it, the expected parameters and one
// flag per result column.
struct Case {
    const char* host;
    const char* sql;
    QStringList params; // as dbtest::cell writes them
    // One character per result column, 1 where that column is a datetime. Statements without
    // result columns expect an empty string.
    const char* datetimeColumns = "";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.host; }

// Prints parameters through dbtest::cell so they compare as text. Datetimes come out with a
// leading @ and texts in single quotes, inner quotes not doubled, as the 'o'la' row shows.
QStringList paramTexts(const QVariantList& params)
{
    QStringList texts;
    for (const QVariant& p : params)
        texts << dbtest::cell(p);
    return texts;
}

// Turns the per-column datetime flags into a string such as 000110000 so a mismatch shows which
// column differs.
QString flags(const std::vector<bool>& columns)
{
    QString text;
    for (bool b : columns)
        text += b ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

const QString Now = QStringLiteral("@2024-05-06 14:05:09");

// Literals become ?n parameters numbered in host-text order, not SQL order: in 1 + getdate() the 1
// is ?5 and the moment ?6, yet the SQL writes julianday(?6) + (?5). Date texts meeting a datetime
// column bind as moments, so '20240420' becomes @2024-04-20 00:00:00. Text comparisons and ORDER
// BY on a column get COLLATE hostci, ORDER BY 1 keeps its number, TOP becomes a bound LIMIT, and a
// TOP inside a UNION branch wraps that branch as _q1.
const std::vector<Case> sqliteCases = {
    // names
    {"select v.varenr from c..varer as v", R"(SELECT "v"."varenr" FROM "varer" AS "v")", {}, "0"},
    {"SeLeCt [Total] FROM [c]..[Leveringslinje] l WHERE l.[id] = 5",
     R"(SELECT "Total" FROM "Leveringslinje" AS "l" WHERE "l"."id" = ?1)", {"5"}, "0"},
    {"select c..lager.navn from c..varelager vl left join c..lager on c..lager.id = vl.lager",
     R"(SELECT "lager"."navn" FROM "varelager" AS "vl" LEFT JOIN "lager" ON "lager"."id" = "vl"."lager")", {}, "0"},
    {"select id from lager with (nolock) where id = 1", R"(SELECT "id" FROM "lager" WHERE "id" = ?1)", {"1"}, "0"},
    {"select id -- the id\n from c..lager /* block /* nested */ */ where id = 1;",
     R"(SELECT "id" FROM "lager" WHERE "id" = ?1)", {"1"}, "0"},
    // select list forms
    {"select it = count(*), count(distinct vareident) 'n' from c..varelager",
     R"(SELECT count(*) AS "it", count(DISTINCT "vareident") AS "n" FROM "varelager")", {}, "00"},
    {"select vl.*, l.navn from c..varelager vl join c..lager l on l.id = vl.lager",
     R"(SELECT "vl".*, "l"."navn" FROM "varelager" AS "vl" INNER JOIN "lager" AS "l" ON "l"."id" = "vl"."lager")", {},
     "000000000"},
    {"select * from c..leveringslinje", R"(SELECT * FROM "leveringslinje")", {}, "000110000"},
    // top, order, union
    {"select top 5 varenr from c..varer order by varenr desc",
     R"(SELECT "varenr" FROM "varer" ORDER BY "varenr" COLLATE hostci DESC LIMIT ?1)", {"5"}, "0"},
    {"select top (2) id from c..lager order by 1", R"(SELECT "id" FROM "lager" ORDER BY 1 LIMIT ?1)", {"2"}, "0"},
    {"select top 1 id from c..lager union all select id from c..varelokasjon order by id",
     R"(SELECT * FROM (SELECT "id" FROM "lager" LIMIT ?1) AS "_q1" UNION ALL SELECT "id" FROM "varelokasjon" ORDER BY "id")",
     {"1"}, "0"},
    {"(select id from c..lager) union (select lagerid from c..varelokasjon)",
     R"(SELECT * FROM (SELECT "id" FROM "lager") AS "_q1" UNION SELECT * FROM (SELECT "lagerid" FROM "varelokasjon") AS "_q2")",
     {}, "0"},
    {"select distinct top 10 navn from c..lager",
     R"(SELECT DISTINCT "navn" FROM "lager" LIMIT ?1)", {"10"}, "0"},
    // joins
    {"select 1 from (c..varelager a inner join c..lager b on a.lager = b.id) left outer join c..varelokasjon c on "
     "c.id = a.lokasjonid right join c..varer v on v.varenr = a.vareident cross join c..firma",
     R"(SELECT ?1 FROM "varelager" AS "a" INNER JOIN "lager" AS "b" ON "a"."lager" = "b"."id" LEFT JOIN "varelokasjon" AS "c" ON "c"."id" = "a"."lokasjonid" RIGHT JOIN "varer" AS "v" ON "v"."varenr" = "a"."vareident" CROSS JOIN "firma")",
     {"1"}, "0"},
    {"select 1 from c..lager a left join (c..varelager b join c..varer v on v.varenr = b.vareident) on b.lager = a.id",
     R"(SELECT ?1 FROM "lager" AS "a" LEFT JOIN ("varelager" AS "b" INNER JOIN "varer" AS "v" ON "v"."varenr" = "b"."vareident") ON "b"."lager" = "a"."id")",
     {"1"}, "0"},
    {"select l.navn, count(*) from c..lager l, c..varelager vl where vl.lager = l.id group by l.navn having count(*) > 1",
     R"(SELECT "l"."navn", count(*) FROM "lager" AS "l", "varelager" AS "vl" WHERE "vl"."lager" = "l"."id" GROUP BY "l"."navn" HAVING count(*) > ?1)",
     {"1"}, "00"},
    // predicates
    {"select varenr from c..varer v where varenr not like 'A!_%' escape '!' and not lagertype between 1 and 2 and "
     "varegruppe not in ('JERN','SENG') and enhet is not null and exists (select 1 from c..EAN_NR e where e.varenr = "
     "v.varenr)",
     R"(SELECT "varenr" FROM "varer" AS "v" WHERE ((((("varenr" NOT LIKE ?1 ESCAPE ?2) AND NOT (("lagertype" BETWEEN ?3 AND ?4))) AND "varegruppe" NOT IN (?5, ?6)) AND ("enhet" IS NOT NULL)) AND EXISTS (SELECT ?7 FROM "EAN_NR" AS "e" WHERE "e"."varenr" = "v"."varenr")))",
     {"'A!_%'", "'!'", "1", "2", "'JERN'", "'SENG'", "1"}, "0"},
    {"select navn from c..lager where upper(navn) <> 'X' and 'a' = N'A'",
     R"(SELECT "navn" FROM "lager" WHERE (upper("navn") COLLATE hostci <> ?1 AND ?2 COLLATE hostci = ?3))",
     {"'X'", "'a'", "'A'"}, "0"},
    {"select case lagertype when 3 then 'ingen' when 0 then 'lager' else null end, case when inn > ut then 1 end "
     "from c..varer, c..varelager",
     R"(SELECT CASE "lagertype" WHEN ?1 THEN ?2 WHEN ?3 THEN ?4 ELSE NULL END, CASE WHEN "inn" > "ut" THEN ?5 END FROM "varer", "varelager")",
     {"3", "'ingen'", "0", "'lager'", "1"}, "00"},
    // arithmetic and texts
    {"select varenr + ' ' + varenavn1, inn + '1', - -3, 7 % 4 * 2.5 from c..varer, c..varelager",
     R"(SELECT (("varenr" || ?1) || "varenavn1"), ("inn" + ?2), (-(-?3)), ((?4 % ?5) * ?6) FROM "varer", "varelager")",
     {"' '", "'1'", "3", "7", "4", "2.5"}, "0000"},
    {"select len(varenr), left(varenr, 2), right(varenr, 3), substring(varenr, 2, 3), cast(inn as int), "
     "cast(ut as decimal(10,2)), cast(varenr as varchar(3)), convert(varchar, lager) from c..varer, c..varelager",
     R"(SELECT length(rtrim("varenr")), substr("varenr", 1, ?1), (case when ?2 > 0 then substr("varenr", -(?2)) else '' end), substr("varenr", ?3, ?4), cast("inn" as integer), round(cast("ut" as real), 2), substr(cast("varenr" as text), 1, 3), cast("lager" as text) FROM "varer", "varelager")",
     {"2", "3", "2", "3"}, "00000000"},
    // datetimes
    {"select getdate()-30, getdate() + 0.5, 1 + getdate()",
     "SELECT datetime(julianday(?1) - (?2)), datetime(julianday(?3) + (?4)), datetime(julianday(?6) + (?5))",
     {Now, "30", Now, "0.5", "1", Now}, "111"},
    {"select max(transdato), min(dato), isnull(transdato, '01.01.2024'), cast('06.05.2024 23:59:59' as datetime)-1, "
     "cast(dato as date), dateadd(day, 2, transdato), datediff(dd, dato, getdate()), year(dato) from c..leveringslinje",
     R"(SELECT max("transdato"), min("dato"), coalesce("transdato", ?1), datetime(julianday(?2) - (?3)), datetime(date("dato")), datetime(julianday("transdato") + (?4)), cast(julianday(date(?5)) - julianday(date("dato")) as integer), cast(strftime('%Y', "dato") as integer) FROM "leveringslinje")",
     {"@2024-01-01 00:00:00", "@2024-05-06 23:59:59", "1", "2", Now}, "11111100"},
    {"select id from c..leveringslinje where transdato in ('1.4.2024 08:00', '20240420') and dato between '01.03.2024' "
     "and getdate() and '05.05.2024' <= transdato",
     R"(SELECT "id" FROM "leveringslinje" WHERE (("transdato" IN (?1, ?2) AND ("dato" BETWEEN ?3 AND ?4)) AND ?5 <= "transdato"))",
     {"@2024-04-01 08:00:00", "@2024-04-20 00:00:00", "@2024-03-01 00:00:00", Now, "@2024-05-05 00:00:00"}, "0"},
    {"select top 3 * FROM(SELECT vl.id, isnull(ll.transdato, ll.dato) as t from c..varelager vl left join "
     "c..leveringslinje ll on ll.varelagerid = vl.id)q Where q.t > '01.04.2024' order by 1",
     R"(SELECT * FROM (SELECT "vl"."id", coalesce("ll"."transdato", "ll"."dato") AS "t" FROM "varelager" AS "vl" LEFT JOIN "leveringslinje" AS "ll" ON "ll"."varelagerid" = "vl"."id") AS "q" WHERE "q"."t" > ?1 ORDER BY 1 LIMIT ?2)",
     {"@2024-04-01 00:00:00", "3"}, "01"},
    {"select (select max(transdato) from c..leveringslinje ll where ll.varelagerid = vl.id) as sist from c..varelager vl",
     R"(SELECT (SELECT max("transdato") FROM "leveringslinje" AS "ll" WHERE "ll"."varelagerid" = "vl"."id") AS "sist" FROM "varelager" AS "vl")",
     {}, "1"},
    // the host libraries' own writes
    {"insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, pickid, sign) output inserted.id "
     "values ('A-100', 100, '06.05.2024 23:59:59', getdate(), 3.5, -997, 'o''la')",
     R"(INSERT INTO "leveringslinje" ("varenr", "varelagerid", "transdato", "dato", "antall", "pickid", "sign") VALUES (?1, ?2, ?3, ?4, ?5, (-?6), ?7) RETURNING "id")",
     {"'A-100'", "100", "@2024-05-06 23:59:59", Now, "3.5", "997", "'o'la'"}, "0"},
    {"insert c..lager (id, navn) values (4, 'Nord'), (5, 'Sør')",
     R"(INSERT INTO "lager" ("id", "navn") VALUES (?1, ?2), (?3, ?4))", {"4", "'Nord'", "5", "'Sør'"}, ""},
    {"insert into c..leveringslinje (varelagerid, transdato) select id, '01.02.2024' from c..varelager where id = 100",
     R"(INSERT INTO "leveringslinje" ("varelagerid", "transdato") SELECT "id", ?1 FROM "varelager" WHERE "id" = ?2)",
     {"@2024-02-01 00:00:00", "100"}, ""},
    {"update c..leveringslinje set transdato = '02.05.2024', antall = antall + 1 where id = 1000",
     R"(UPDATE "leveringslinje" SET "transdato" = ?1, "antall" = ("antall" + ?2) WHERE "id" = ?3)",
     {"@2024-05-02 00:00:00", "1", "1000"}, ""},
    {"delete c..VareReservasjon where LagerID = 100", R"(DELETE FROM "VareReservasjon" WHERE "LagerID" = ?1)", {"100"},
     ""},
};

class SqliteRewrite : public ::testing::TestWithParam<Case> {};

TEST_P(SqliteRewrite, WritesTheBackendsSql)
{
    const Case& c = GetParam();
    Rewriter r(Backend::Sqlite);
    // rewrite returns the SQL, its parameter list and the datetime flags, and all three are
    // compared.
    const SqlDialect::Statement st = r.dialect.rewrite(QString::fromUtf8(c.host));
    EXPECT_EQ(st.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(paramTexts(st.params), c.params);
    // An INSERT with OUTPUT yields one result column and so flags 0, while the other writes flag
    // nothing.
    EXPECT_EQ(flags(st.datetimeColumns), QString::fromLatin1(c.datetimeColumns));
    // And SQLite takes it, with its parameters.
    dbtest::SqliteCompany company;
    // Each case gets a fresh company, and its statement runs inside a Transaction that is never
    // committed here, so writes meet real tables built from the full schema.
    host::db::Transaction undo(company.database());
    // Only that SQLite accepts the statement with these parameters is checked, not what rows it
    // returns.
    EXPECT_NO_THROW(company.database().query(st.sql, st.params));
}

INSTANTIATE_TEST_SUITE_P(Table, SqliteRewrite, ::testing::ValuesIn(sqliteCases));

// The same analysis written for PostgreSQL: lower-case names, $n parameters
// typed where the server cannot tell, timestamps, intervals, ILIKE.
const std::vector<Case> postgresCases = {
    {"select top 1 VL.ID as it from c..VareLager VL where VL.vareident like '%a%' and VL.lager = 1",
     R"(SELECT "vl"."id" AS "it" FROM "varelager" AS "vl" WHERE ((lower(cast("vl"."vareident" as text) COLLATE hostcs) LIKE (SELECT hostlike_like($1, '')) AND lower(cast("vl"."vareident" as text) COLLATE hostcs) ~ (SELECT hostlike_regex($1, ''))) AND "vl"."lager" = $2::bigint) LIMIT $3::bigint)",
     {"'%a%'", "1", "1"}, "0"},
    {"select 0 as Velg, 'Udefinert' as Navn, isnull(max(transdato), getdate()) from c..leveringslinje where transdato "
     "+ 1 >= '06.05.2024' and antall > 2.5",
     R"(SELECT $1::bigint AS "velg", $2::text AS "navn", coalesce(max("transdato"), $3::timestamp) FROM "leveringslinje" WHERE (("transdato" + ($4::bigint) * interval '1 day') >= $5::timestamp AND "antall" > $6::numeric))",
     {"0", "'Udefinert'", Now, "1", "@2024-05-06 00:00:00", "2.5"}, "001"},
    {"select [Total] from c..leveringslinje where lokasjon = '0'",
     R"(SELECT "total" FROM "leveringslinje" WHERE "lokasjon" = $1)", {"'0'"}, "0"},
};

// These cases are compared as text only; unlike the SQLite table they are not executed.
class PostgresRewrite : public ::testing::TestWithParam<Case> {};

TEST_P(PostgresRewrite, WritesTheBackendsSql)
{
    const Case& c = GetParam();
    Rewriter r(Backend::Postgres);
    // The rows show names lower-cased and literals cast to ::bigint, ::numeric, ::timestamp or
    // ::text, except where a column fixes the type, as in lokasjon = '0', which stays an untyped
    // $1. The LIKE pattern is one parameter used twice, so '%a%' appears once in the list.
    // transdato + 1 becomes an interval of days.
    const SqlDialect::Statement st = r.dialect.rewrite(QString::fromUtf8(c.host));
    EXPECT_EQ(st.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(paramTexts(st.params), c.params);
    // In the second row, isnull(max(transdato), getdate()) is the only datetime column, hence the
    // flags 001.
    EXPECT_EQ(flags(st.datetimeColumns), QString::fromLatin1(c.datetimeColumns));
}

INSTANTIATE_TEST_SUITE_P(Table, PostgresRewrite, ::testing::ValuesIn(postgresCases));

// Statements with no sound rewrite: refused with the statement and the
// reason, never written wrong.
struct Refusal {
    const char* host;
    // Only the reason; the test adds the fixed prefix and the statement itself.
    const char* why;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.host; }

const std::vector<Refusal> refusals = {
    {"select 1; select 2", "flere setninger i én tekst"},
    {"select id from c..lager; delete from c..lager", "flere setninger i én tekst"},
    {"select id from c..lager where navn = 'x' -- '\n; drop table lager", "flere setninger i én tekst"},
    {"select id from c..leveringslinje where transdato > 5", "en dato kan ikke sammenlignes med et tall"},
    {"select id from c..leveringslinje where transdato > varenr", "en dato kan bare sammenlignes med en datotekst"},
    {"select transdato + dato from c..leveringslinje", "denne regningen med datoer støttes ikke"},
    {"select transdato * 2 from c..leveringslinje", "denne regningen med datoer støttes ikke"},
    {"select transdato + 'x' from c..leveringslinje", "en dato pluss en tekst"},
    {"select id from c..leveringslinje where transdato >= '32.05.2024'", "'32.05.2024' er ikke en gyldig dato"},
    {"select id from c..leveringslinje where transdato >= 'i går'", "'i går' er ikke en gyldig dato"},
    {"select cast('31.02.2024' as datetime)", "'31.02.2024' er ikke en gyldig dato"},
    {"select top 10 percent * from c..varer", "TOP PERCENT og WITH TIES støttes ikke ved 'percent'"},
    {"select @x", "variabler og midlertidige tabeller støttes ikke"},
    {"select * from #tmp", "variabler og midlertidige tabeller støttes ikke"},
    {"select 'abc", "teksten er ikke avsluttet"},
    {"select 1 /* open", "kommentaren er ikke avsluttet"},
    {"select [abc from c..lager", "navnet er ikke avsluttet"},
    {"select foo(1)", "ukjent funksjon foo"},
    {"select cast(1 as xml)", "ukjent datatype xml"},
    {"select dateadd(month, 1, getdate())", "bare dager støttes som enhet, ikke month"},
    {"exec sp_who", "venter SELECT, INSERT, UPDATE eller DELETE ved 'exec'"},
    {"select * from c..varer where varenr in ()", "tom IN-liste ved ')'"},
    {"update c..varer set varenavn1 = 'x' from c..varer", "UPDATE med FROM støttes ikke ved 'from'"},
    {"select convert(datetime, '06.05.2024', 104)", "CONVERT med stil støttes ikke ved ','"},
    {"select 1 where 'a' = N'A' or upper(navn) <> 'X' from c..lager", "uventet ved 'from'"},
    {"select (select id, navn from c..lager)", "en delspørring som verdi må gi én kolonne"},
    {"select id from c..lager union select id, navn from c..lager", "delene av UNION har ulikt antall kolonner"},
    {"select * from (select id from c..lager)", "en avledet tabell må ha et alias ved slutten"},
    {"insert into c..lager (id, navn) values (1)", "antall verdier passer ikke med antall kolonner"},
    {"select 1 ^ 2", "^ støttes ikke ved '^'"},
    {"select x.* from c..lager", "ukjent tabell x i x.*"},
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithTheStatementAndWhy)
{
    const Refusal& c = GetParam();
    // Every refusal is checked with the SQLite writer and the default dmy order.
    Rewriter r(Backend::Sqlite);
    const QString host = QString::fromUtf8(c.host);
    try {
        r.dialect.rewrite(host);
        // Reached only if rewrite returned instead of throwing; FAIL() records the case as failed.
        FAIL() << "rewritten";
    } catch (const DbError& e) {
        // The message carries the statement with whitespace collapsed by simplified(), so the
        // newline in the -- comment row appears as one space, followed by the reason.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Kan ikke oversette SQL-setningen: %1: %2").arg(host.simplified(), QString::fromUtf8(c.why)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Refused, ::testing::ValuesIn(refusals));

// A shape is the host text with its literals taken out: the same shape means one rewrite and one
// cache entry, with only the parameters read again on each call.
TEST(DialectCache, AShapeIsRewrittenOnceWhateverItsLiterals)
{
    Rewriter r(Backend::Sqlite);
    // The double spaces are kept on purpose; the spacing test below depends on them.
    const QString shape = QStringLiteral("select  max(id) as it from c..leveringslinje where varenr ='%1' and "
                                         "varelagerid = %2 and transdato + %3 >=  '%4'");
    const auto first = r.dialect.rewrite(shape.arg("A-100").arg(100).arg(1).arg("06.05.2024 "));
    // Differs only in literals: B''200 binds as B'200 and 1/2/2023 13:14 as 1 February under dmy,
    // so the cached SQL is reused with new parameters.
    const auto second = r.dialect.rewrite(shape.arg("B''200").arg(2).arg(3).arg("1/2/2023 13:14"));
    EXPECT_EQ(r.dialect.rewritesMade(), 1);
    EXPECT_EQ(r.dialect.cachedShapes(), 1);
    EXPECT_EQ(first.sql, second.sql);
    EXPECT_EQ(paramTexts(second.params), (QStringList{"'B'200'", "2", "3", "@2023-02-01 13:14:00"}));

    // Other spacing is another shape, written the same way.
    const auto spaced = r.dialect.rewrite(QString(shape).replace("  ", " ").arg("A").arg(1).arg(1).arg("1.1.2024"));
    EXPECT_EQ(spaced.sql, first.sql);
    EXPECT_EQ(r.dialect.rewritesMade(), 2);
    // A decimal where a whole number stood is another shape too: the
    // parameter is typed differently on a server that types them.
    r.dialect.rewrite(shape.arg("A").arg(1).arg("1.5").arg("1.1.2024"));
    // Same spacing and literals as the first shape except 1.5, yet it counts as a third rewrite.
    EXPECT_EQ(r.dialect.rewritesMade(), 3);
}

// A literal written into the SQL instead of bound, such as an ORDER BY position or a decimal
// precision, must be part of the shape. Otherwise a cached ORDER BY 1 would be served for ORDER BY
// 2.
TEST(DialectCache, LiteralsWrittenIntoTheSqlKeepTheirOwnRewrite)
{
    Rewriter r(Backend::Sqlite);
    const auto byFirst = r.dialect.rewrite("select varenr, varenavn1 from c..varer order by 1");
    const auto bySecond = r.dialect.rewrite("select varenr, varenavn1 from c..varer order by 2");
    const auto byFirstAgain = r.dialect.rewrite("select varenr, varenavn1 from c..varer order by 1");
    EXPECT_TRUE(byFirst.sql.endsWith("ORDER BY 1"));
    EXPECT_TRUE(bySecond.sql.endsWith("ORDER BY 2"));
    EXPECT_EQ(byFirstAgain.sql, byFirst.sql);
    // Repeating the first text hits the cache, so only two rewrites are counted.
    EXPECT_EQ(r.dialect.rewritesMade(), 2);

    const auto two = r.dialect.rewrite("select cast(inn as decimal(10,2)) from c..varelager");
    const auto three = r.dialect.rewrite("select cast(inn as decimal(10,3)) from c..varelager");
    // decimal(10,2) becomes round(..., 2), so a different precision must give different SQL.
    EXPECT_NE(two.sql, three.sql);
}

// Even with the shape cached, each call parses its date literal again: a bad date still throws,
// and 7.5.24 reads as 2024-05-07.
TEST(DialectCache, ADateLiteralIsReadAtEveryBind)
{
    Rewriter r(Backend::Sqlite);
    const QString shape = QStringLiteral("select id from c..leveringslinje where transdato >= '%1'");
    EXPECT_EQ(paramTexts(r.dialect.rewrite(shape.arg("06.05.2024")).params), QStringList{"@2024-05-06 00:00:00"});
    EXPECT_THROW(r.dialect.rewrite(shape.arg("not a date")), DbError);
    EXPECT_EQ(paramTexts(r.dialect.rewrite(shape.arg("7.5.24")).params), QStringList{"@2024-05-07 00:00:00"});
}

TEST(DialectCatalog, ATableMadeAfterTheFirstStatementIsLearnt)
{
    dbtest::SqliteCompany company;
    // This first statement makes the dialect read the catalog before kampanje exists.
    EXPECT_EQ(company.hostDb().select("select count(*) from c..lager").rows.size(), 1u);
    // The table is made with raw SQL, behind the dialect's back.
    company.raw("create table kampanje (id integer primary key, start datetime)");
    company.raw("insert into kampanje (id, start) values (1, '2024-05-01 00:00:00')");
    // 01.05.2024 can only bind as a moment if start is known as a datetime column of the new
    // table.
    const auto rows = company.hostDb().select("select start from c..kampanje where start >= '01.05.2024'");
    ASSERT_EQ(rows.rows.size(), 1u);
    // The cell comes back as the datetime @2024-05-01 00:00:00, so the row matched the moment the
    // literal was read as.
    EXPECT_EQ(dbtest::cell(rows.rows.front().front()), "@2024-05-01 00:00:00");
}

} // namespace
