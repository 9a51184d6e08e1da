/*
 * Exercises the SQLite company database. Opening refuses a missing path or a file without the
 * company schema with a message naming it, and leaves that file untouched. A created company
 * reopens in WAL mode with foreign keys enforced, and PostgreSQL-style targets are told apart from
 * file paths. Statement tests cover error text, reuse of prepared statements (also through the
 * dialect rewrite), datetime typing, nested transactions that commit only at the outermost level,
 * the Transaction guard, and a writer waiting on another connection. The last group checks the
 * host text comparison and LIKE, both directly and through queries whose counts depend on the rows
 * seeded by dbtest::SqliteCompany.
 */
#include "TestCompany.h"

#include "host/db/Database.h"
#include "host/db/Schema.h"
#include "host/db/TextCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

using dbtest::messageOf;
using host::db::DbError;
using host::db::OpenMode;
using host::db::SqliteDatabase;

// Opening an existing company must fail for a path that is not there, and the message carries the
// path exactly as it was passed.
TEST(SqliteCompanyFile, AMissingCompanyIsNamedAndNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mangler.sqlite");
    EXPECT_EQ(messageOf([&] { host::db::openDatabase(path); }),
              QStringLiteral("Firmadatabasen %1 finnes ikke").arg(path));
    // A plain SQLite open that is allowed to create would leave an empty database file here, so
    // this proves openDatabase opens existing files only.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SqliteCompanyFile, AFileThatIsNoCompanyIsNamed)
{
    QTemporaryDir dir;
    struct Bad {
        const char* name;
        QByteArray content;
    };
    // A fixed byte pattern instead of random data, so a failure repeats identically on every run.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    // Three kinds of non-database content: an empty file, CSV-like text and binary bytes. Each
    // must get the same "not a valid company database" message.
    for (const Bad& bad : {Bad{"tom.sqlite", {}}, Bad{"tekst.sqlite", "varenr;antall\n1;2\n"}, Bad{"binær.sqlite", binary}}) {
        const QString path = dir.filePath(QString::fromUtf8(bad.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.content);
        file.close();
        EXPECT_EQ(messageOf([&] { host::db::openDatabase(path); }),
                  QStringLiteral("Firmadatabasen %1 er ikke en gyldig firmadatabase").arg(path))
            << bad.name;
        // Reading the bytes back proves the failed open neither initialised nor truncated the
        // file. For example, the empty file must still be zero bytes, not a fresh SQLite database.
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), bad.content) << "the file was changed: " << bad.name;
    }
    // An SQLite file of another program.
    const QString other = dir.filePath("annet.sqlite");
    {
        // OpenMode::Create makes a well-formed SQLite file whose only table is not part of the
        // schema. The block closes this connection before the file is opened again.
        SqliteDatabase database(other, OpenMode::Create);
        database.execute("create table notater (tekst text)");
    }
    // A valid SQLite file that lacks the company schema is rejected with the same message as junk.
    EXPECT_EQ(messageOf([&] { host::db::openDatabase(other); }),
              QStringLiteral("Firmadatabasen %1 er ikke en gyldig firmadatabase").arg(other));
}

TEST(SqliteCompanyFile, ACreatedCompanyOpensAgainInWalWithForeignKeys)
{
    dbtest::SqliteCompany company;
    // journal_mode=wal is stored in the database file, but foreign_keys is a per-connection SQLite
    // setting, so a reopened connection showing 1 means openDatabase turns it on for every
    // connection.
    auto again = host::db::openDatabase(company.path());
    EXPECT_EQ(again->query("pragma journal_mode").rows.front().front().toString(), "wal");
    EXPECT_EQ(again->query("pragma foreign_keys").rows.front().front().toLongLong(), 1);
    EXPECT_THROW(again->execute("insert into varelager (vareident, lager) values ('FINNES-IKKE', 1)"), DbError);
    EXPECT_EQ(again->connectionString(), company.path());
}

TEST(SqliteCompanyFile, PostgresTargetsAreToldApart)
{
    // URL schemes and keyword=value strings count as PostgreSQL targets, even with leading blanks.
    for (const char* target : {"postgresql://localhost/firma", "postgres://u@h/db", "host=/tmp dbname=firma",
                               "  dbname=firma user=ola"})
        EXPECT_TRUE(host::db::isPostgresTarget(QString::fromUtf8(target))) << target;
    // File paths count as files even when a name contains "host=", and so does SQLite's
    // ":memory:".
    for (const char* target : {"/home/ola/firma.sqlite", "firma.sqlite", "C:/data/host=1.sqlite", ":memory:"})
        EXPECT_FALSE(host::db::isPostgresTarget(QString::fromUtf8(target))) << target;
    // No server answers there: the target is named, and that it cannot be opened.
    EXPECT_TRUE(messageOf([] { host::db::openDatabase("postgresql://localhost:1/firma"); })
                    .startsWith(QStringLiteral("Firmadatabasen postgresql://localhost:1/firma kan ikke åpnes: ")));
}

TEST(SqliteStatements, ErrorsNameTheStatementAndTheReason)
{
    dbtest::SqliteCompany company;
    // The message starts with SQLite's own reason and ends with the full statement text, so a
    // maintainer can see both from the message alone.
    const QString message = messageOf([&] { company.database().query("select nope from lager"); });
    EXPECT_TRUE(message.startsWith("Databasefeil: no such column: nope")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("i setningen: select nope from lager")) << message.toStdString();
    // A second statement after the semicolon is refused rather than ignored. The next line proves
    // the delete never ran, because the seeded count is still 3.
    EXPECT_TRUE(messageOf([&] { company.database().query("select 1; delete from lager"); }).startsWith("Flere setninger"));
    EXPECT_EQ(company.database().query("select count(*) from lager").rows.front().front().toLongLong(), 3);
    // The statement uses parameter ?1 but gets an empty value list, which is refused before the
    // statement runs.
    EXPECT_TRUE(messageOf([&] { company.database().query("select ?1", {}); }).startsWith("Setningen venter 1 verdier"));
    // A misspelt name in double quotes is an error, not a text.
    EXPECT_THROW(company.database().query("select id from lager where navn = \"Hovedlager\""), DbError);
}

TEST(SqliteStatements, ARepeatedStatementIsPreparedOnce)
{
    dbtest::SqliteCompany company;
    SqliteDatabase& database = company.database();
    // preparedCount counts compilations. Three runs of the same SQL text with different bound ids
    // must compile only once.
    const qint64 before = database.preparedCount();
    for (int id = 1; id <= 3; ++id)
        database.query("select navn from lager where id = ?1", {id});
    EXPECT_EQ(database.preparedCount(), before + 1);

    // Through the dialect: the same shape with other literals is the same
    // rewrite and the same prepared statement.
    const int rewrites = company.hostDb().dialect().rewritesMade();
    // The first call compiles. The two calls after it change only the literals, and the assertions
    // below require both the rewrite and the prepared statement to be reused.
    company.hostDb().select("select navn from c..lager where id = 1 and navn like 'H%'");
    const qint64 afterFirst = database.preparedCount();
    // Under the host comparison, '%Ø%' still finds the row with id 2.
    EXPECT_EQ(company.hostDb().select("select navn from c..lager where id = 2 and navn like '%Ø%'").rows.size(), 1u);
    EXPECT_EQ(company.hostDb().select("select navn from c..lager where id = 3 and navn like '%'").rows.size(), 1u);
    EXPECT_EQ(database.preparedCount(), afterFirst);
    EXPECT_EQ(company.hostDb().dialect().rewritesMade(), rewrites + 1);
}

TEST(SqliteStatements, DatetimeColumnsComeBackAsDatetimes)
{
    dbtest::SqliteCompany company;
    // Fixture row 1007 has a null transdato and a set dato, which makes it a probe for both cases.
    const auto rows = company.database().query("select transdato, dato, varenr from leveringslinje where id = 1007");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_TRUE(rows.rows.front().at(0).isNull());
    // A datetime column comes back as QDateTime rather than text, while varenr stays a QString.
    EXPECT_EQ(rows.rows.front().at(1).toDateTime(), QDateTime(QDate(2024, 4, 15), QTime(10, 0)));
    EXPECT_EQ(rows.rows.front().at(2).typeId(), QMetaType::QString);
}

TEST(SqliteTransactions, NestedLevelsCommitOnlyAtTheOutermost)
{
    dbtest::SqliteCompany company;
    SqliteDatabase& db = company.database();
    auto storages = [&] { return db.query("select count(*) from lager").rows.front().front().toLongLong(); };
    db.begin();
    db.execute("insert into lager (id, navn) values (4, 'Ytre')");
    db.begin();
    db.execute("insert into lager (id, navn) values (5, 'Indre')");
    // Rolling back the inner level undoes only id 5. The outer level with id 4 stays open.
    db.rollback(); // only the inner level
    EXPECT_TRUE(db.inTransaction());
    db.begin();
    db.execute("insert into lager (id, navn) values (6, 'Indre 2')");
    // Committing an inner level only folds id 6 into the outer transaction, so nothing is written
    // yet.
    db.commit();
    EXPECT_TRUE(db.inTransaction());
    {
        // Another connection sees nothing before the outer commit.
        auto other = host::db::openDatabase(company.path());
        // The other connection still reads the committed snapshot: the 3 seeded rows, with neither
        // id 4 nor id 6.
        EXPECT_EQ(other->query("select count(*) from lager").rows.front().front().toLongLong(), 3);
    }
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    // 3 seeded rows plus id 4 and id 6 make 5; id 5 was rolled back.
    EXPECT_EQ(storages(), 5);
    // A commit with no transaction open is an error, not a no-op.
    EXPECT_THROW(db.commit(), DbError);
}

TEST(SqliteTransactions, TheGuardRollsBackWhenLeftByAnError)
{
    dbtest::SqliteCompany company;
    SqliteDatabase& db = company.database();
    try {
        // The guard begins a transaction. If it is left by an exception before commit(), its
        // destructor rolls back.
        host::db::Transaction t(db);
        db.execute("insert into lager (id, navn) values (4, 'Borte')");
        // The duplicate primary key throws, so t.commit() is skipped and the insert of 'Borte' is
        // undone as well.
        db.execute("insert into lager (id, navn) values (4, 'Dobbel')"); // primary key
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.query("select count(*) from lager where id = 4").rows.front().front().toLongLong(), 0);
}

TEST(SqliteTransactions, AWriterWaitsForAnotherProgramsTransaction)
{
    dbtest::SqliteCompany company;
    auto holder = host::db::openDatabase(company.path());
    holder->begin();
    holder->execute("insert into lager (id, navn) values (7, 'Holder')");
    // The holder commits after 300 ms on another thread while this thread is already trying to
    // write.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder->commit();
    });
    auto writer = host::db::openDatabase(company.path());
    // The writer must wait for the holder's lock instead of failing at once with a busy error.
    EXPECT_NO_THROW(writer->execute("insert into lager (id, navn) values (8, 'Venter')"));
    release.join();
    // 3 seeded rows plus ids 7 and 8.
    EXPECT_EQ(writer->query("select count(*) from lager").rows.front().front().toLongLong(), 5);
}

// ---- the server's text comparison ---------------------------------------

TEST(HostText, ComparesWithoutCaseWithÆØÅAfterZ)
{
    // compareHostText may return any negative or positive value, so the result is folded to -1, 0
    // or 1.
    auto cmp = [](const char* a, const char* b) {
        const int c = host::db::compareHostText(a, int(strlen(a)), b, int(strlen(b)));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    EXPECT_EQ(cmp("abc", "ABC"), 0);
    EXPECT_EQ(cmp("Ålesund", "åLESUND"), 0);
    EXPECT_EQ(cmp("ØSE", "øse"), 0);
    EXPECT_EQ(cmp("Ærfugl", "ærfugl"), 0);
    // Trailing blanks are ignored, while leading blanks count (last case).
    EXPECT_EQ(cmp("abc  ", "ABC"), 0);
    EXPECT_EQ(cmp("a", "å"), -1); // accents count
    // æ, ø and å sort after z, in that order.
    EXPECT_EQ(cmp("zz", "æ"), -1);
    EXPECT_EQ(cmp("æ", "ø"), -1);
    EXPECT_EQ(cmp("ø", "å"), -1);
    EXPECT_EQ(cmp("Z", "a"), 1);
    EXPECT_EQ(cmp("A-01", "a-02"), -1);
    EXPECT_EQ(cmp("ab", "abc"), -1);
    EXPECT_EQ(cmp(" a", "a"), -1); // leading blanks count
}

TEST(HostText, LikeAsTheServerReadsIt)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // % matches any run and _ exactly one character. Brackets give ranges and their negation, and
    // an unclosed [ is literal. Case is ignored, but ø never matches o. An empty pattern matches
    // only empty text, and ! is an ordinary character unless it is named as the escape.
    for (const Case& c : std::vector<Case>{{"Butikk Øst", "%øst%", true},
                                           {"Butikk Øst", "%ost%", false},
                                           {"ÆRFUGL", "ær%", true},
                                           {"A-100", "a-1__", true},
                                           {"A-100", "a-1_", false},
                                           {"A-100", "[a-c]-%", true},
                                           {"D-100", "[a-c]-%", false},
                                           {"D-100", "[^a-c]-%", true},
                                           {"x[y", "x[y", true},
                                           {"", "%", true},
                                           {"abc", "", false},
                                           {"50%", "50!%", false}})
        EXPECT_EQ(host::db::likeMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " like " << c.pattern;
    // With '!' as the escape, "!%" matches only a literal percent sign.
    EXPECT_TRUE(host::db::likeMatches(QStringLiteral("50%"), QStringLiteral("50!%"), QLatin1Char('!')));
    EXPECT_FALSE(host::db::likeMatches(QStringLiteral("500"), QStringLiteral("50!%"), QLatin1Char('!')));
}

TEST(HostText, TheCompanyComparesAndSortsThatWay)
{
    dbtest::SqliteCompany company;
    auto& db = company.database();
    // The database's = and LIKE use the host rules, so case differences in Norwegian letters still
    // match.
    EXPECT_EQ(db.query("select id from lager where navn = 'BUTIKK øst'").rows.size(), 1u);
    EXPECT_EQ(db.query("select id from lager where navn like 'butikk ø%'").rows.size(), 1u);
    const auto rows = db.query("select navn from varelokasjon order by navn");
    QStringList names;
    for (const auto& row : rows.rows)
        names << row.front().toString();
    // ORDER BY uses the same order: duplicates stay, case is ignored, and å-hylle sorts last
    // because å follows z.
    EXPECT_EQ(names, (QStringList{"A-01", "A-01", "A-02", "B-01", "Løs", "å-hylle"}));
    // IN matches regardless of case too, so both listed identifiers are found.
    EXPECT_EQ(db.query("select count(distinct vareident) from varelager where vareident in ('a-100', 'E-500')")
                  .rows.front().front().toLongLong(),
              2);
}

} // namespace
