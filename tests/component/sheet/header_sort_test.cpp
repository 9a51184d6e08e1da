#include "tests/component/sheet/LineEntryFixture.h"

namespace sheet_tests {
namespace {

// Built-in layout: item 1, name 2, storage 3, location 4, amount 5, count 6, difference 7.
class HeaderSort : public LineEntryTest {
protected:
    void SetUp() override
    {
        open();
        const auto& c = cols();
        const struct {
            const char* item;
            const char* name;
            const char* storage;
        } lines[] = {
            {"2001", "Treskrue 4x40", "Hovedlager"},
            {"1002", "melk lett 1 l", "Butikk"},
            {"1001", "Kaffe filtermalt", "Hovedlager"},
            {"0999", "Kaffe filtermalt", "Ytterlager"},
            {"1003", "Ål røkt", "Butikk"},
        };
        int row = 0;
        for (const auto& l : lines)
            putLine(++row, {{c.ident, l.item}, {c.itemname, l.name}, {c.storage, l.storage}});
    }
    // The item numbers from the first line down.
    QString items()
    {
        QStringList shown;
        for (int row = 1; row <= sheet().lines().RowCount(); ++row)
            shown << at(row, cols().ident);
        return shown.join(QLatin1Char(' '));
    }
};

TEST_F(HeaderSort, ClicksOnHeadersSortTheLines)
{
    // Clicks one after another: the direction alternates with every sorting
    // click, whichever header; equal keys keep item number order.
    const struct {
        int col;
        const char* items;
    } clicks[] = {
        {2, "0999 1001 1002 2001 1003"}, // by name, Norwegian order, case ignored
        {2, "1003 2001 1002 0999 1001"}, // descending; equal names still by item number
        {1, "0999 1001 1002 1003 2001"}, // by item number alone
        {3, "0999 1001 2001 1002 1003"}, // storage descending, then item number
        {5, "0999 1001 2001 1002 1003"}, // the amount does not sort
        {6, "0999 1001 2001 1002 1003"},
        {3, "1002 1003 1001 2001 0999"}, // storage ascending, then item number
    };
    for (const auto& click : clicks) {
        const int refreshes = grid().refreshes();
        grid().clickHeader(click.col);
        EXPECT_EQ(items(), click.items) << "header " << click.col;
        if (click.col <= 3) {
            EXPECT_GT(grid().refreshes(), refreshes) << "header " << click.col;
        }
    }
    EXPECT_FALSE(ui.busy());
}

TEST_F(HeaderSort, AClickOnALineSortsNothing)
{
    grid().click(2, 3);
    EXPECT_EQ(items(), "2001 1002 1001 0999 1003");
}

} // namespace
} // namespace sheet_tests
