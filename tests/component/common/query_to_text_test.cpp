/*
 * Tests QueryToText, which runs a statement through the company session and returns its rows as
 * table text, optionally preceded by a row of field names. The fixture's lager table holds three
 * rows with ids 1 to 3, which the expectations rely on. shown() turns the cell and row separators
 * into '|' and ';' for readable comparison.
 */
#include "component/common/QueryToText.h"

#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

using namespace component;

namespace {

class QueryToTextTest : public fixtures::CompanyTest {
protected:
    // "a|b;c|d" for readable expectations.
    static QString shown(QString text)
    {
        return text.replace(QChar(6), QLatin1Char('|')).replace(QChar(7), QLatin1Char(';'));
    }
};

TEST_F(QueryToTextTest, RowsInTheTableTextFormat)
{
    // The third argument names the result set that QueryToText opens for the statement.
    const QString text = QueryToText(us(), "select id, navn from c..lager order by id", "rsLager", false);
    EXPECT_EQ(shown(text), "1|Hovedlager;2|Butikk;3|Ytterlager");
    const host::text::TextTable table(text);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.TextArray(2, 2), "Butikk");
}

TEST_F(QueryToTextTest, FieldNamesAsTheFirstRow)
{
    // Field names come out as the statement's aliases spell them.
    EXPECT_EQ(shown(QueryToText(us(), "select id as ID, navn as Lager from c..lager where id < 3 order by id", "rs", true)),
              "ID|Lager;1|Hovedlager;2|Butikk");
    // With names requested and no rows, the header alone is returned; without names the text is
    // empty.
    EXPECT_EQ(shown(QueryToText(us(), "select id, navn from c..lager where id > 99", "rs", true)), "id|navn")
        << "no rows: the names alone";
    EXPECT_EQ(QueryToText(us(), "select id, navn from c..lager where id > 99", "rs", false), "");
}

TEST_F(QueryToTextTest, EmptyValuesKeepTheirCells)
{
    // A null value gives an empty cell, so the following cells keep their positions.
    company.execute("update c..lager set navn = null where id = 2");
    EXPECT_EQ(shown(QueryToText(us(), "select navn, id from c..lager order by id", "rs", true)),
              "navn|id;Hovedlager|1;|2;Ytterlager|3");
}

// A failing statement gives an empty text and throws nothing.
TEST_F(QueryToTextTest, AFailingStatementGivesAnEmptyText)
{
    EXPECT_EQ(QueryToText(us(), "select nosuchcolumn from c..lager", "rs", true), "");
    EXPECT_EQ(QueryToText(us(), "this is no sql", "rs", false), "");
}

// After the call the named result set is no longer known to the database, so its fields cannot be
// read.
TEST_F(QueryToTextTest, TheResultSetIsClosedAfterwards)
{
    QueryToText(us(), "select id from c..lager", "rsClosed", true);
    QStringList names;
    EXPECT_FALSE(us().db().fieldsInRS("rsClosed", names));
}

} // namespace
