#include "host/core/Error.h"
#include "host/search/QSoek.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/ScriptedSearch.h"

#include <gtest/gtest.h>

namespace {

using host::search::SearchQuery;

class SearchTest : public fixtures::CompanyTest {
protected:
    QStringList keys(const QString& searchName, const QString& condition, const QString& typed)
    {
        SearchQuery query(us(), *host::search::findSearch(searchName), condition);
        const host::db::Rows rows = query.rows(typed);
        const int col = rows.columnIndex(query.definition().keyField);
        QStringList out;
        for (const QVariantList& row : rows.rows)
            out << row.at(col).toString();
        return out;
    }
};

TEST_F(SearchTest, ListsRowsMatchingTheTypedTextAndTheCallersCondition)
{
    struct Case {
        const char* search;
        const char* condition;
        const char* typed;
        QStringList keys;
    } cases[] = {
        {"s_varer", "", "", {"1001", "1002", "2001", "2002", "9001"}},
        {"s_varer", "", "KAFFE", {"1001"}},            // name, any case
        {"s_varer", "", "200", {"2001", "2002"}},      // part of the number
        {"s_varer", "", "7038010000012", {"1002"}},    // EAN
        {"s_varer", "", "melk 1", {}},                 // the typed text as one piece
        {"s_varelokasjon", "c..varelokasjon.lagerid=1", "", {"1", "2", "3"}},
        {"s_varelokasjon", "lagerid = 2", "", {"4"}},
        {"s_varelokasjon", "c..varelokasjon.lagerid=1", "b-", {"3"}},
        {"s_varelokasjon", "", "hovedlager", {"1", "2", "3"}}, // the storage's name
        {"s_lagersearch", "", "", {"2", "1", "3"}},    // by name
        {"s_lagersearch", "", "lager", {"1", "3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(c.search, c.condition, c.typed), c.keys) << c.search << " [" << c.condition << "] " << c.typed;
}

TEST_F(SearchTest, TypedTextNeverChangesTheStatement)
{
    const char* typed[] = {"'", "'; delete from varer; --", "%", "_", "[", "!", "x' or '1'='1"};
    for (const char* t : typed)
        EXPECT_EQ(keys("s_varer", "", t), QStringList()) << t;
    EXPECT_EQ(company.scalar("select count(*) from c..varer").toInt(), 5);

    company.execute("insert into c..varer (varenr, varenavn1) values ('5%_[!', 'Rabatt 50% [kampanje]')");
    EXPECT_EQ(keys("s_varer", "", "50%"), QStringList{"5%_[!"});
    EXPECT_EQ(keys("s_varer", "", "5%_[!"), QStringList{"5%_[!"});
    EXPECT_EQ(keys("s_varer", "", "[kampanje]"), QStringList{"5%_[!"});
}

TEST_F(SearchTest, RefusesUnknownSearchesAndConditions)
{
    auto refused = [&](const QString& search, const QString& condition) {
        fixtures::SearchScript script;
        script.install(us());
        auto soek = us().create<host::QSoekLib::QSoek>(QStringLiteral("QSoekLib.QSoek"));
        try {
            soek->Show(search, condition, true);
        } catch (const host::Error& e) {
            return e.number() == 800 && !e.description().isEmpty();
        }
        return false;
    };
    EXPECT_TRUE(refused("s_ukjent", ""));
    EXPECT_TRUE(refused("s_varelokasjon", "c..varelokasjon.lagerid=1 or 1=1"));
    EXPECT_TRUE(refused("s_varelokasjon", "c..varelokasjon.lagerid=x"));
    EXPECT_TRUE(refused("s_varelokasjon", "navn=A-01"));
    EXPECT_TRUE(refused("s_varer", "varenavn1 like 'a'"));
}

TEST_F(SearchTest, PickedRowIsTheAnswer)
{
    fixtures::SearchScript script;
    script.install(us());
    script.pick("s_varelokasjon", "c..varelokasjon.lagerid=1", "2");
    script.pick("s_varer", "varenavn1=kaffe", "1001");
    script.cancel("s_lagersearch", "");
    auto soek = us().create<host::QSoekLib::QSoek>(QStringLiteral("QSoekLib.QSoek"));

    ASSERT_TRUE(soek->Show("s_varelokasjon", "c..varelokasjon.lagerid=1", true));
    EXPECT_EQ(soek->m_returnedvalue, "2");
    host::text::TextTable record(soek->m_returnedRecord);
    ASSERT_EQ(record.RowCount(), 2);
    EXPECT_EQ(record.TextArray(record.FindColumn("navn", 1, 1), 2), "A-02");
    EXPECT_EQ(record.TextArray(record.FindColumn("lagerid", 1, 1), 2), "1");
    EXPECT_EQ(record.TextArray(record.FindColumn("lager", 1, 1), 2), "Hovedlager");

    ASSERT_TRUE(soek->Show("s_varer", "varenavn1=kaffe", true));
    EXPECT_EQ(soek->m_returnedvalue, "1001");

    EXPECT_FALSE(soek->Show("s_lagersearch", "", true));
    EXPECT_EQ(soek->m_returnedvalue, "");
    EXPECT_EQ(soek->m_returnedRecord, "");
    EXPECT_EQ(script.log(), "s_varelokasjon[c..varelokasjon.lagerid=1] -> 2\n"
                            "s_varer[varenavn1=kaffe] -> 1001\n"
                            "s_lagersearch[] -> cancel");
}

} // namespace
