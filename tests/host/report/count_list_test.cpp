#include "host/report/qelreport.h"
#include "tests/fixtures/CompanyFixture.h"

namespace {

using host::Amount;

class CountList : public fixtures::CompanyTest {};

// The stock is in base units and labelled so: 12 pieces of milk, not 12 cartons.
TEST_F(CountList, ListsEveryStockPositionByStorageLocationAndItemWithItsBookStock)
{
    const host::report::CountList list = host::report::readCountList(us());
    EXPECT_EQ(list.company, "Testfirma AS");
    EXPECT_EQ(list.made, fixtures::Company::now());
    QStringList lines;
    for (const host::report::CountListLine& l : list.lines)
        lines << QStringList{l.storage, l.location, l.item, l.name, l.unit, l.stock.toString(QLatin1Char(','))}.join('|');
    EXPECT_EQ(lines, QStringList({
                         "||1002|Melk lett 1 l|STK|12",
                         "Butikk|K-01|1001|Kaffe filtermalt 250 g|STK|7",
                         "Hovedlager|A-01|1001|Kaffe filtermalt 250 g|STK|72",
                         "Hovedlager|A-01|2002|Hammer snekker 500 g|STK|0",
                         "Hovedlager|A-02|1002|Melk lett 1 l|STK|-6",
                         "Hovedlager|B-01|2001|Treskrue 4x40|STK|400",
                         "Ytterlager||2001|Treskrue 4x40|STK|0",
                     }));
}

TEST(CountListReport, IsNamedByItsDefinitionFileInAnyCaseAndFolder)
{
    const struct {
        const char* definition;
        bool countList;
    } cases[] = {
        {"rapport\\Telleliste.rpx", true}, {"RAPPORT/telleliste.RPX", true}, {"Telleliste.rpx", true},
        {" rapport\\Telleliste.rpx ", true}, {"rapport\\Annen.rpx", false},   {"Telleliste", false},
        {"", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(host::report::isCountListReport(k.definition), k.countList) << k.definition;
}

} // namespace
