/*
 * Tests frmDoubleCount on its own, filled the way DoubleCount fills it and then shown. It checks
 * the caption and labels taken from the host layouts, the earlier, new and result grids, and the
 * result of each option. It also checks the green marking of the grids an option takes from, red
 * for negative result figures, which cells accept typing or act as buttons, and the fallbacks when
 * layouts are missing or loading fails. The last test opens the dialog on a count line of a
 * generated demo company.
 */
#include "component/common/SubMini.h"
#include "tests/component/doublecount/DoubleCountFixture.h"

#include <gtest/gtest.h>

namespace doublecount_tests {
namespace {

using component::CellLook;
using component::frmDoubleCount;
using component::rgb;

// Colours are compared as the integers that rgb builds.
const int White = rgb(255, 255, 255);
const int Green = rgb(0, 255, 0);
const int Red = rgb(255, 0, 0);

// The dialog as DoubleCount sets it up, shown and activated by the test.
class DialogTest : public DoubleCountTest {
protected:
    // Fills the public fields that DoubleCount would set and then calls shown(), which loads the
    // grids. oldCount is the id of the earlier count line.
    frmDoubleCount& open(const QString& newCount, qint32 oldCount)
    {
        dialog = std::make_unique<frmDoubleCount>(ui);
        dialog->setUs(&us());
        dialog->VareNR = QStringLiteral("1002");
        dialog->antall = newCount;
        dialog->lager = QStringLiteral("Hovedlager");
        dialog->lokasjon = QStringLiteral("A-02");
        dialog->LokasjonID = QStringLiteral("2");
        dialog->oldCount = oldCount;
        dialog->shown();
        return *dialog;
    }
    // Returns row 1 of a grid as its cells joined by " | ".
    QString shown(component::Grid& g) { return grid(g).rowText(1); }
    std::unique_ptr<frmDoubleCount> dialog;
};

TEST_F(DialogTest, ShowsTheEarlierTheNewAndEachResult)
{
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    EXPECT_EQ(d.Caption(), "Dobbeltelling");
    EXPECT_EQ(d.lblOld(), "Eksisterende telling, talt for 06.05.2024 09:00:00 og registrert 06.05.2024 09:05:00 av tester");
    EXPECT_EQ(d.lblNew(), "Ny telling");
    EXPECT_EQ(d.gridOld().Title(), "Vareident,Varenavn,Lager,Lokasjon,Antall på lager,Telling,");
    EXPECT_EQ(d.gridReturn().Cols(), 6);
    EXPECT_EQ(d.gridNew().Rows(), 1);
    // Antall på lager is inn - ut of the position: 24 - 30.
    EXPECT_EQ(shown(d.gridOld()), "1002 | Melk lett 1 l | Hovedlager | A-02 | -6 | 5");
    EXPECT_EQ(shown(d.gridNew()), "1002 | Melk lett 1 l | Hovedlager | A-02 | -6 | 3");
    // The results are indexed by option - 1, so optFlett through optManuell must be 1 to 4 in this
    // order.
    const char* results[] = {"8", "3", "5", "3"};
    for (auto option : {frmDoubleCount::optFlett, frmDoubleCount::optNy, frmDoubleCount::optOld, frmDoubleCount::optManuell}) {
        d.optClick(option);
        // Merge gives 5 + 3 = 8, new gives 3, old gives 5, and manual starts from the new count 3.
        EXPECT_EQ(grid(d.gridReturn()).text(6, 1), results[option - 1]) << option;
        // The storage stays Hovedlager for every option.
        EXPECT_EQ(grid(d.gridReturn()).text(3, 1), "Hovedlager");
    }
}

TEST_F(DialogTest, GreenMarksWhatTheChosenWayTakes)
{
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    struct Case {
        frmDoubleCount::Option option;
        // These are the expected back colours of the earlier, new and result rows, checked across
        // all six columns.
        int old, fresh, result;
    } cases[] = {
        {frmDoubleCount::optFlett, Green, Green, White},
        {frmDoubleCount::optNy, White, Green, White},
        {frmDoubleCount::optOld, Green, White, White},
        {frmDoubleCount::optManuell, White, White, Green},
    };
    for (const Case& c : cases) {
        d.optClick(c.option);
        for (int col = 1; col <= 6; ++col) {
            EXPECT_EQ(grid(d.gridOld()).look(col, 1).backColor, c.old) << c.option << " col " << col;
            EXPECT_EQ(grid(d.gridNew()).look(col, 1).backColor, c.fresh) << c.option << " col " << col;
            EXPECT_EQ(grid(d.gridReturn()).look(col, 1).backColor, c.result) << c.option << " col " << col;
        }
    }
}

TEST_F(DialogTest, NegativeFiguresOfTheResultAreRed)
{
    // A new count of -1 makes the result of the new option negative.
    frmDoubleCount& d = open(QStringLiteral("-1"), earlierId);
    fixtures::HeadlessGrid& result = grid(d.gridReturn());
    auto fore = [&](int col) { return result.look(col, 1).foreColor; };
    // Merge: 5 + -1 = 4; the stock figure -6 is red, the item is not.
    EXPECT_EQ(fore(5), Red);
    EXPECT_EQ(fore(6), component::DefaultColor);
    EXPECT_EQ(fore(1), component::DefaultColor);
    d.optClick(frmDoubleCount::optNy);
    EXPECT_EQ(fore(6), Red);
    // Old gives 5, which is not negative, so column 6 returns to the default colour.
    d.optClick(frmDoubleCount::optOld);
    EXPECT_EQ(fore(6), component::DefaultColor);
    // The earlier and the new grid are never coloured.
    EXPECT_EQ(grid(d.gridNew()).look(6, 1).foreColor, component::DefaultColor);
}

TEST_F(DialogTest, OnlyTheManualCountIsTyped)
{
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    for (int col = 1; col <= 6; ++col) {
        // Under merge, no cell of any grid accepts typing.
        EXPECT_FALSE(grid(d.gridOld()).type(col, 1, "1")) << col;
        EXPECT_FALSE(grid(d.gridNew()).type(col, 1, "1")) << col;
        EXPECT_FALSE(grid(d.gridReturn()).type(col, 1, "1")) << col; // merge
    }
    d.optClick(frmDoubleCount::optManuell);
    fixtures::HeadlessGrid& result = grid(d.gridReturn());
    // Under manual, columns 1 to 5 of the result still refuse text.
    for (int col : {1, 2, 3, 4, 5})
        EXPECT_FALSE(result.type(col, 1, "Butikk")) << col;
    EXPECT_FALSE(result.type(6, 1, "sju")); // would reach the sheet as 0
    // The count cell accepts a figure with a decimal comma.
    EXPECT_TRUE(result.type(6, 1, "7,5"));
    EXPECT_EQ(shown(d.gridReturn()), "1002 | Melk lett 1 l | Hovedlager | A-02 | -6 | 7,5");
    // Style buttons only where they pick something.
    EXPECT_EQ(result.look(3, 1).style, component::StyleButton);
    EXPECT_EQ(result.look(4, 1).style, component::StyleButton);
    EXPECT_EQ(result.look(6, 1).style, component::StylePlain);
    d.optClick(frmDoubleCount::optNy);
    // Leaving the manual way turns the storage button back into a plain cell.
    EXPECT_EQ(result.look(3, 1).style, component::StylePlain);
    d.optClick(frmDoubleCount::optManuell);
    d.btn_OK_Click();
    // OK under manual returns the typed 7,5 and the option "manual".
    EXPECT_EQ(d.RAntall(), "7,5");
    EXPECT_EQ(d.SelectedOption(), "manual");
}

TEST_F(DialogTest, EarlierCountOfThisSessionShowsThePrevcount)
{
    dialog = std::make_unique<frmDoubleCount>(ui);
    dialog->setUs(&us());
    dialog->VareNR = QStringLiteral("1001");
    dialog->antall = QStringLiteral("2");
    dialog->lagerid = QStringLiteral("2");
    // oldCount -1 together with a Prevcount takes the earlier count from this session instead of
    // from a stored line. The earlier grid shows Prevcount 4, and merging gives 4 + 2 = 6.
    dialog->oldCount = -1;
    dialog->Prevcount = QStringLiteral("4");
    dialog->shown();
    EXPECT_EQ(dialog->lblOld(), "Eksisterende telling fra denne tellingen");
    EXPECT_EQ(dialog->lblNew(), "Ny Telling");
    EXPECT_EQ(shown(dialog->gridOld()), "1001 | Kaffe filtermalt 250 g | Butikk | K-01 | 7 | 4");
    EXPECT_EQ(grid(dialog->gridReturn()).text(6, 1), "6");
}

TEST_F(DialogTest, WithoutHostLayoutsTheDialogIsBare)
{
    // Removing every host layout leaves the dialog without a caption, labels or grid columns.
    company.execute("delete from c..layout");
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    EXPECT_EQ(d.Caption(), "");
    EXPECT_EQ(d.lblOld(), "");
    EXPECT_EQ(d.lblNew(), "");
    for (component::Grid* g : {&d.gridOld(), &d.gridNew(), &d.gridReturn()})
        EXPECT_EQ(g->Cols(), 0);
    // Without columns there is no earlier record: merging keeps the new count.
    EXPECT_TRUE(d.okEnabled());
    // OK still works, and merge keeps the new count 3 because there is no earlier figure to add.
    d.btn_OK_Click();
    EXPECT_EQ(d.SelectedOption(), "merge");
    EXPECT_EQ(d.RAntall(), "3");
}

TEST_F(DialogTest, FailedLoadLeavesOnlyClosing)
{
    // Dropping a table that the load reads makes p_LoadCounts fail, and a message box reports the
    // error.
    us().database().execute("drop table leveringslinje");
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    EXPECT_TRUE(ui.log().startsWith("msgbox[Advarsel] Feil oppstod i funksjonen p_LoadCounts: ")) << ui.log().toStdString();
    // After the failure, OK is disabled and the busy pointer is reset.
    EXPECT_FALSE(d.okEnabled());
    EXPECT_FALSE(ui.busy());
    // Pressing OK then has no effect: no option is chosen and the count stays 3.
    d.btn_OK_Click();
    EXPECT_EQ(d.SelectedOption(), "");
    EXPECT_EQ(d.RAntall(), "3");
}

TEST_F(DialogTest, SetAntallAndUserData)
{
    frmDoubleCount& d = open(QStringLiteral("3"), earlierId);
    // A raw 125000 is shown as 12,5, so one unit is 10000 raw.
    d.SetAntall(host::Amount::fromRaw(125000));
    EXPECT_EQ(d.RAntall(), "12,5");
    // userData parses as a table of four rows. Column 11 of row 1 holds the merge result 8 and
    // that of row 3 the old result 5.
    const host::text::TextTable result(d.userData());
    EXPECT_EQ(result.RowCount(), 4);
    EXPECT_EQ(result.TextArray(11, 1), "8");
    EXPECT_EQ(result.TextArray(11, 3), "5");
}

} // namespace
} // namespace doublecount_tests

namespace doublecount_tests {
namespace {

TEST(DemoCompanyDoubleCount, DialogShowsADemoCountLine)
{
    // The first line of the demo data selected by pickid -997 serves as the earlier count.
    fixtures::Company demo(200, 2000);
    const host::db::Rows line =
        demo.select("select top 1 id, varenr, Total from c..leveringslinje where pickid = -997 order by id");
    ASSERT_EQ(line.rows.size(), 1u);
    fixtures::ScriptedUi ui;
    frmDoubleCount d(ui);
    d.setUs(&demo.us());
    d.VareNR = line.rows[0][1].toString();
    d.antall = QStringLiteral("1");
    d.oldCount = line.rows[0][0].toInt();
    d.shown();
    EXPECT_EQ(d.Caption(), "Dobbeltelling");
    fixtures::HeadlessGrid& old = fixtures::HeadlessGrid::of(d.gridOld());
    EXPECT_EQ(old.text(1, 1), d.VareNR);
    EXPECT_FALSE(old.text(2, 1).isEmpty());
    EXPECT_EQ(component::ToAmount(old.text(6, 1)), component::ToAmount(line.rows[0][2]));
    // Under the default merge option, the result is the line's Total plus the new count of 1.
    EXPECT_EQ(component::ToAmount(fixtures::HeadlessGrid::of(d.gridReturn()).text(6, 1)),
              component::ToAmount(line.rows[0][2]) + host::Amount::fromUnits(1));
}

} // namespace
} // namespace doublecount_tests
