#include "component/common/QueryToText.h"

#include "host/db/Schema.h"
#include "host/session/Session.h"
#include "host/text/TextTable.h"

#include <gtest/gtest.h>

using namespace component;

namespace {

class QueryToTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto database = host::db::openDatabase(QStringLiteral(":memory:"));
        host::db::createSchema(*database);
        database->execute(QStringLiteral("insert into firma (nummer, navn, datoformat) values (1, 'Test', 'dmy')"));
        database->execute(QStringLiteral("insert into lager (id, navn) values (1, 'Hovedlager'), (2, 'Butikk'), (3, NULL)"));
        us = std::make_unique<host::Session>(std::move(database));
    }

    // "a|b;c|d" for readable expectations.
    static QString shown(QString text)
    {
        return text.replace(QChar(6), QLatin1Char('|')).replace(QChar(7), QLatin1Char(';'));
    }

    std::unique_ptr<host::Session> us;
};

TEST_F(QueryToTextTest, RowsInTheTableTextFormat)
{
    const QString text = QueryToText(*us, "select id, navn from c..lager order by id", "rsLager", false);
    EXPECT_EQ(shown(text), "1|Hovedlager;2|Butikk;3|");
    const host::text::TextTable table(text);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.TextArray(2, 2), "Butikk");
}

TEST_F(QueryToTextTest, FieldNamesAsTheFirstRow)
{
    EXPECT_EQ(shown(QueryToText(*us, "select id as ID, navn as Lager from c..lager where id < 3 order by id", "rs", true)),
              "ID|Lager;1|Hovedlager;2|Butikk");
    EXPECT_EQ(shown(QueryToText(*us, "select id, navn from c..lager where id > 99", "rs", true)), "id|navn")
        << "no rows: the names alone";
    EXPECT_EQ(QueryToText(*us, "select id, navn from c..lager where id > 99", "rs", false), "");
}

TEST_F(QueryToTextTest, AFailingStatementGivesAnEmptyText)
{
    EXPECT_EQ(QueryToText(*us, "select nosuchcolumn from c..lager", "rs", true), "");
    EXPECT_EQ(QueryToText(*us, "this is no sql", "rs", false), "");
}

TEST_F(QueryToTextTest, TheResultSetIsClosedAfterwards)
{
    QueryToText(*us, "select id from c..lager", "rsClosed", true);
    QStringList names;
    EXPECT_FALSE(us->db().fieldsInRS("rsClosed", names));
}

} // namespace
