#include "host/db/DemoZeroCountLayouts.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

namespace {

class ComboQueryTest : public fixtures::CompanyTest {};

TEST_F(ComboQueryTest, ADefinitionRunsItsStatementWhateverItsColumnsPart)
{
    const QString rows = QString("Hovedlager") + QChar(6) + "1" + QChar(7) + "Butikk" + QChar(6) + "2";
    for (const char* head : {";;", "1,2;;", " 2, 1 ;x;"})
        EXPECT_EQ(us().stdlib().runcomboquery(QString(head) + "select navn, id from c..lager where id < 3 order by id"), rows)
            << head;
}

TEST_F(ComboQueryTest, TheZeroCountDialogsTimeOfDayListsStartAndEndOfTheDay)
{
    host::db::insertZeroCountLayouts(us().database());
    const host::text::TextTable layout(us().stdlib().getlayout("Storagecount_nulltelling_2", "latDx", 1));
    const int combo = layout.FindColumn("combo", 1, 1);
    const int row = layout.FindRow("tidspunkt", 2, 1);
    ASSERT_GT(combo, 0);
    ASSERT_GT(row, 0);
    const host::text::TextTable items(us().stdlib().runcomboquery(layout.TextArray(combo, row)));
    ASSERT_EQ(items.RowCount(), 2);
    EXPECT_EQ(items.TextArray(1, 1), "Start av dagen (00:00)");
    EXPECT_EQ(items.TextArray(2, 1), "1");
    EXPECT_EQ(items.TextArray(1, 2), "Slutt av dagen (23:59)");
    EXPECT_EQ(items.TextArray(2, 2), "2");
    for (const char* field : {"fratelledato", "Telledato"})
        EXPECT_EQ(layout.TextArray(layout.FindColumn("datatype", 1, 1), layout.FindRow(field, 2, 1)), "135") << field;
}

} // namespace
