#include "host/core/Error.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

namespace {

const QString Set = QStringLiteral("StorageCount_doubleCount");

class RecordsFromLayoutSetTest : public fixtures::CompanyTest {
protected:
    QString records(const QString& condition)
    {
        return us().stdlib().GetRecordsFromLayoutSet(Set, condition, QStringLiteral("latlist"));
    }
    void putList(const QStringList& rows)
    {
        QStringList lines;
        for (const QString& row : rows)
            lines << QString(row).replace(QLatin1Char('|'), QChar(6));
        // The layout's separators are control characters: bound, not quoted.
        us().database().execute(QStringLiteral("insert into layout (sett, navn, versjon, tekst) values (?1, 'latList', 1, ?2)"),
                                {Set, lines.join(QChar(7))});
    }
    qint64 countLineId() { return company.scalar("select id from c..leveringslinje where pickid = -998").toLongLong(); }
};

TEST_F(RecordsFromLayoutSetTest, GivesTheCountLineInLayoutOrder)
{
    host::db::insertDoubleCountLayouts(us().database());
    const host::text::TextTable table(records(QStringLiteral("ll.id = %1").arg(countLineId())));
    ASSERT_EQ(table.RowCount(), 1);
    QStringList values;
    for (int col = 1; col <= 12; ++col)
        values << table.TextArray(col, 1);
    // ident, itemname, storage_id, storage, location_id, location, inn, out,
    // reserved, amount (computed: empty), count, differ
    EXPECT_EQ(values, QStringList({"1001", "Kaffe filtermalt 250 g", "1", "Hovedlager", "1", "A-01", "124", "52", "5",
                                   "", "48", "-2"}));
    EXPECT_EQ(table.ColCount(), 12);
}

TEST_F(RecordsFromLayoutSetTest, OneRecordPerMatchingLineInLineOrder)
{
    host::db::insertDoubleCountLayouts(us().database());
    const host::text::TextTable table(records(QStringLiteral("ll.varelagerid = 1")));
    ASSERT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.TextArray(11, 4), "48");
    EXPECT_EQ(records(QStringLiteral("ll.id = -5")), "");
    EXPECT_EQ(records(QString()).split(QChar(7)).size(), company.lineCount());
}

TEST_F(RecordsFromLayoutSetTest, EntriesThatNameNoColumnOfTheSetAreEmpty)
{
    putList({"name|db field|db table",
             "ident|varenr|C..LEVERINGSLINJE",   // table names ignore case
             "location_id|lokasjonsID|c..varelager", // no such column
             "out|out|c..varelager",
             "user|brukernavn|c..brukere",        // not a table of the set
             "evil|navn) from c..brukere --|c..lager",
             "computed|x|x",
             "storage|navn|c..lager"});
    EXPECT_EQ(records(QStringLiteral("ll.id = %1").arg(countLineId())),
              QStringList({"1001", "", "", "", "", "", "Hovedlager"}).join(QChar(6)));
}

TEST_F(RecordsFromLayoutSetTest, WithoutALayoutThereAreNoValues)
{
    EXPECT_EQ(records(QStringLiteral("ll.id = %1").arg(countLineId())), "");
}

TEST_F(RecordsFromLayoutSetTest, RefusesASetWithoutRecords)
{
    try {
        us().stdlib().GetRecordsFromLayoutSet(QStringLiteral("StorageCount"), QString(), QStringLiteral("latList"));
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), 800);
    }
}

} // namespace
