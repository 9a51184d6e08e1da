/*
 * Tests what opening the count form sets up under the built-in and the host layouts: caption, grid
 * columns and titles, the time-of-day list, the count date and moment, and the data column each
 * key maps to. They also cover command bars and status panels taken from the command layout,
 * storing and clearing the sheet under the company's database and number, and the line count panel
 * after a refresh.
 */
#include "tests/fixtures/StoredSheet.h"
#include "tests/fixtures/CountSheetFixture.h"

#include "component/common/Grid.h"
#include "host/settings/SettingsStore.h"

namespace {

using fixtures::SheetLayouts;

class FrmCountLoad : public fixtures::CountSheetTest {};

TEST_F(FrmCountLoad, BuiltInLayoutsGiveSevenColumnsAndTheCaptionFromTheBuiltInTexts)
{
    open();
    EXPECT_EQ(sheet().Caption(), "Lagertelling (Bruker: tester)");
    EXPECT_EQ(grid().Cols(), 7);
    EXPECT_EQ(grid().Title(), "Vareident,Varenavn,Lager,Lokasjon,Antall på lager,Telling,Differanse,");
    EXPECT_EQ(sheet().lblDato.Caption(), "");
    EXPECT_EQ(sheet().chkShowReserved.Caption(), "Vis Reserverte");
    // Two time-of-day entries, both empty: the built-in texts have no cmb1 and cmb2.
    ASSERT_EQ(sheet().cmbTid.ListCount(), 2);
    EXPECT_EQ(sheet().cmbTid.List(0), "");
    EXPECT_EQ(sheet().cmbTid.List(1), "");
    EXPECT_EQ(sheet().cmbTid.ListIndex(), 0);
    EXPECT_FALSE(sheet().cmbTid.Enabled());
    EXPECT_EQ(sheet().txtDate.Text(), "06.05.2024");
    // With the built-in layout the moment is the date alone, with no time of day.
    EXPECT_EQ(sheet().countMoment(), "06.05.2024");
    EXPECT_EQ(sheet().txtdager.Text(), "1");
    // Status panel 2 shows the number of lines, here none.
    EXPECT_EQ(menu().PanelText(2), "0 Linje(r)");
    EXPECT_EQ(hostObjects.log(), "icon QEL");
}

TEST_F(FrmCountLoad, DataColumnsFollowTheLayoutRows)
{
    struct Case {
        SheetLayouts layouts;
        component::SheetLines::Columns expected;
    };
    // Columns are listed in the order ident, name, storage id, storage, location id, location,
    // inn, out, reserved, amount, count, differ, factor, unit, base unit, and 0 marks a column the
    // layout lacks. In the host layout the unit takes column 8, which pushes inn to 9 and differ
    // to 14, with the factor at 15 and the base unit at 16.
    const Case cases[] = {
        // The built-in layout: twelve keys, no unit columns.
        {SheetLayouts::BuiltIn, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0}},
        // The host's: the unit right after the location, the factor and the base unit last.
        {SheetLayouts::Host, {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 8, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layouts == SheetLayouts::Host ? "host layouts" : "built-in layouts");
        open(c.layouts);
        const component::SheetLines::Columns& col = cols();
        const auto& e = c.expected;
        // The columns are compared as whole vectors, so one failure shows every mapping at once.
        EXPECT_EQ((std::vector<int>{col.ident, col.itemname, col.storage_id, col.storage, col.location_id,
                                    col.location, col.inn, col.out, col.reserved, col.amount, col.count, col.differ,
                                    col.UnitConversionFactor, col.unit, col.baseUnit}),
                  (std::vector<int>{e.ident, e.itemname, e.storage_id, e.storage, e.location_id, e.location, e.inn,
                                    e.out, e.reserved, e.amount, e.count, e.differ, e.UnitConversionFactor, e.unit,
                                    e.baseUnit}));
    }
}

TEST_F(FrmCountLoad, HostLayoutsGiveEightColumnsTheDateLabelAndTheTimesOfDay)
{
    open(SheetLayouts::Host);
    EXPECT_EQ(grid().Cols(), 8);
    EXPECT_EQ(grid().Title(), "Vareident,Varenavn,Lager,Lokasjon,Enhet,Antall på lager,Telling,Differanse,");
    EXPECT_EQ(sheet().lblDato.Caption(), "Telledato");
    ASSERT_EQ(sheet().cmbTid.ListCount(), 2);
    EXPECT_EQ(sheet().cmbTid.List(0), "Start av dagen (00:00)");
    EXPECT_EQ(sheet().cmbTid.ItemData(0), 0);
    EXPECT_EQ(sheet().cmbTid.List(1), "Slutt av dagen (23:59)");
    EXPECT_EQ(sheet().cmbTid.ItemData(1), 1);
    // With the first time-of-day entry selected, the moment is the start of the count date.
    EXPECT_EQ(sheet().p_SelectedMoment(), "06.05.2024 00:00:00");
}

TEST_F(FrmCountLoad, CommandBarsComeFromTheHostsCommandLayout)
{
    open(SheetLayouts::Host);
    QStringList bands;
    for (const auto& band : menu().bands())
        bands << band.key;
    EXPECT_EQ(bands, QStringList({"file", "edit", "settings", "options", "helpband"}));
    QStringList keys;
    for (const auto& band : menu().bands())
        for (const auto& command : menu().commandsOf(band.key))
            keys << command.key;
    for (const char* key : {"clean", "save", "exit", "filter", "read", "handterminal", "handterminal_settings",
                            "handterminal_dato", "print", "printgrid", "insert", "remove", "rediger_insert",
                            "rediger_remove", "sort", "help", "export", "nulltelling", "mobiltelling", "double_use_dlg",
                            "double_use_new", "double_use_old", "double_use_merge", "import_in_base_unit"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    // A command's control id is its row of the command layout.
    const int helpRow = sheet().commandLayout().FindRow("help", 1, 3);
    // The help command's row in the command layout carries the help file name "telling" in its
    // helpfile column.
    EXPECT_EQ(sheet().commandLayout().TextArray(sheet().commandLayout().FindColumn("helpfile", 1, 1), helpRow),
              "telling");
    EXPECT_EQ(menu().statusPanels(), 2);
    // Two status panels are used, and the first gets width 0.
    EXPECT_EQ(menu().statusWidths(), QList<int>({0, 200}));
}

TEST_F(FrmCountLoad, WithoutACommandLayoutTheBarsAreEmpty)
{
    open();
    EXPECT_TRUE(menu().entries().empty());
    EXPECT_EQ(sheet().commandLayout().RowCount(), 0);
}

TEST_F(FrmCountLoad, StoredSheetGoesUnderTheCompanyDatabaseAndNumber)
{
    open();
    putLine(1, {{1, "1"}, {cols().ident, "1001"}, {cols().count, "5"}});
    sheet().p_StoreSheet();
    // The stored sheet is keyed by the database identity and the client_number property, which
    // falls back to "0".
    EXPECT_EQ(sheet().storedSheetOwner().database, us().database().identity());
    EXPECT_EQ(sheet().storedSheetOwner().company, us().getprop("client_number", "0").toString());
    EXPECT_EQ(fixtures::storedSheetText(us()), sheet().lines().text());
    EXPECT_FALSE(fixtures::storedSheetText(us()).isEmpty());
    sheet().lines().clear();
    // The lines are cleared first, so an empty stored text shows the clearing took effect and is
    // not just a copy of the lines.
    sheet().p_ClearStoredSheet();
    EXPECT_EQ(fixtures::storedSheetText(us()), "");
}

TEST_F(FrmCountLoad, LineCountFollowsTheSheetTable)
{
    open(SheetLayouts::Host);
    putLine(1, {{cols().ident, "1001"}});
    putLine(2, {{cols().ident, "1002"}});
    sheet().p_RefreshSheet();
    EXPECT_EQ(menu().PanelText(2), "2 Linje(r)");
    // After the refresh, two lines give a panel text of 2 and a grid of 3 rows.
    EXPECT_EQ(grid().Rows(), 3);
}

} // namespace
