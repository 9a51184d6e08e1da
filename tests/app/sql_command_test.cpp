/*
 * Runs storagecount's sql command on a fixture company and checks what it prints. Query rows are
 * printed as tab-separated lines under a header of the field names, with dates in the company's
 * form. An update prints how many rows it changed. Each failure gives exactly one error line on
 * stderr, nothing on stdout, and exit code 2 only when there is no company database. The expected
 * database error text depends on the fixture's backend.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;
using apptest::storagecount;

TEST(SqlCommand, PrintsTheRowsAsTsvUnderTheFieldNames)
{
    fixtures::Company company;
    // The aliases keep their case ("Lager") and the null column sits last, so the row format is
    // checked at both ends.
    const Outcome run = storagecount({"sql",
                                  "select id, navn as Lager, id * 1.5 as x, null as ingen from c..lager where "
                                  "navn like '%LAGER%' order by id",
                                  "--db", company.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines.front(), "id\tLager\tx\tingen");
    // Only the prefix is compared, so how 1 * 1.5 is formatted is not pinned down here.
    EXPECT_TRUE(lines.at(1).startsWith("1\tHovedlager\t1")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith("\t")) << "NULL prints as an empty cell";
}

TEST(SqlCommand, DatesInTheCompanysOrderAndChangesCounted)
{
    fixtures::Company company;
    // The literal is in dd.MM.yyyy hh:mm:ss order, and reading it back must give the same text, so
    // dates go in and come out in that one order.
    const Outcome update = storagecount(
        {"sql", "update c..leveringslinje set transdato = '07.05.2024 10:11:12' where id = (select min(id) from "
                "c..leveringslinje)",
         "--db", company.path()});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    // min(id) picks a single row, so exactly one row changes.
    EXPECT_EQ(update.out.trimmed(), "1 rader endret");
    const Outcome read = storagecount({"sql", "select max(transdato) as sist from c..leveringslinje", "--db", company.path()});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, "sist\n07.05.2024 10:11:12\n");
}

TEST(SqlCommand, FailsWithOneClearLine)
{
    fixtures::Company company;
    QTemporaryDir dir;
    const QString missing = dir.filePath("ingen.sqlite");
    struct Case {
        QStringList args;
        QString message;
        int exitCode = 1; // 2: no company to run it on
    };
    // A missing database exits 2. Two statements in one text, or an unknown column, exit 1. The
    // column error shows the translated statement, with the c.. prefix dropped and the names
    // quoted.
    for (const Case& c : {Case{{"sql", "select 1", "--db", missing}, "Feil: Firmadatabasen " + missing + " finnes ikke", 2},
                          Case{{"sql", "select 1; select 2", "--db", company.path()},
                               "Feil: Kan ikke oversette SQL-setningen: select 1; select 2: flere setninger i én tekst"},
                          Case{{"sql", "select nope from c..lager", "--db", company.path()},
                               company.backend() == host::db::Backend::Sqlite
                                   ? "Feil: Databasefeil: no such column: nope i setningen: SELECT \"nope\" FROM \"lager\""
                                   : "Feil: Databasefeil: column \"nope\" does not exist i setningen: SELECT \"nope\" FROM \"lager\""}}) {
        const Outcome run = storagecount(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Trimmed, so a trailing newline does not matter.
        EXPECT_EQ(run.err.trimmed(), c.message);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
