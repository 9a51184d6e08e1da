/*
 * Tests frmSelect, a modal list picker, by driving its grid through HeadlessGrid and its modal run
 * through ScriptedUi. Rows come from two TextTable blocks set with setData and setData2, with the
 * id in column 1 and the shown text in column 2 by default; AllowNew adds an editable <new> row on
 * top. Taking a row sets Result to the numeric id, StringResult to the text and szRet to the id as
 * text, and Escape leaves -1 and empty strings.
 */
#include "component/common/frmSelect.h"
#include "tests/fixtures/HeadlessGrid.h"
#include "tests/fixtures/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {

using component::frmSelect;
using component::KeyEnter;
using component::KeyEscape;
using component::rgb;
using fixtures::HeadlessGrid;
using host::text::TextTable;

// Splits each string on '|' into cells with 1-based columns and rows, so "2|Butikk" as the second
// string puts 2 in column 1 and Butikk in column 2 of row 2.
TextTable rowsOf(std::initializer_list<const char*> rows)
{
    TextTable table;
    int r = 0;
    for (const char* row : rows) {
        ++r;
        const QStringList cells = QString::fromUtf8(row).split(QLatin1Char('|'));
        for (int c = 0; c < cells.size(); ++c)
            table.SetTextArray(c + 1, r, cells.at(c));
    }
    return table;
}

class FrmSelectTest : public ::testing::Test {
protected:
    fixtures::ScriptedUi ui;
    frmSelect select{ui};
    HeadlessGrid& list() { return HeadlessGrid::of(select.list()); }

    void expectNothingTaken()
    {
        EXPECT_EQ(select.Result(), -1);
        EXPECT_EQ(select.StringResult(), "");
        EXPECT_EQ(select.szRet, "");
    }
};

TEST_F(FrmSelectTest, NewRowComesFirstAndBlocksKeepTheirColours)
{
    select.setData(rowsOf({"1|Hovedlager", "2|Butikk", "3|Verksted"}));
    select.AllowNew(true);
    EXPECT_EQ(list().Rows(), 4);
    EXPECT_EQ(list().shown(), "<new>\nHovedlager\nButikk\nVerksted");
    // The <new> row and the first-block rows get colours of their own.
    EXPECT_EQ(list().look(1, 1).backColor, rgb(128, 128, 255));
    EXPECT_EQ(list().look(1, 2).backColor, rgb(192, 255, 192));

    // The second block is appended after the first, so with <new> on top its single row is row 5.
    select.setData2(rowsOf({"7|Lager 7"}));
    EXPECT_EQ(list().Rows(), 5);
    EXPECT_EQ(list().text(1, 5), "Lager 7");
    // The second block keeps the grid's own colour.
    EXPECT_EQ(list().look(1, 5).backColor, component::DefaultColor);
}

TEST_F(FrmSelectTest, TakingARowGivesItsIdAndText)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessGrid&)> act;
        int result;
        const char* text;
        const char* id;
    };
    // Rows are counted with <new> as row 1, so row 3 is Butikk and row 4 the first second-block
    // row. An id that does not parse as a number gives Result 0 while szRet keeps the id text.
    const Case cases[] = {
        {"Enter on a first-block row", [](HeadlessGrid& g) { g.setRow(3); g.press(KeyEnter); }, 2, "Butikk", "2"},
        {"double click on a second-block row", [](HeadlessGrid& g) { g.dblClick(1, 4); }, 12, "Verksted", "12"},
        {"an id that is no number gives 0", [](HeadlessGrid& g) { g.dblClick(1, 5); }, 0, "Ute", "x9"},
    };
    for (const Case& c : cases) {
        frmSelect one(ui);
        one.setData(rowsOf({"1|Hovedlager", "2|Butikk"}));
        one.setData2(rowsOf({"12|Verksted", "x9|Ute"}));
        one.AllowNew(true);
        // The handler runs while showModal is open. Taking a row must also hide the form, which
        // ends the modal run.
        ui.onModal("frmSelect", [&](component::Form&) { c.act(HeadlessGrid::of(one.list())); });
        ui.showModal(one, nullptr);
        EXPECT_EQ(one.Result(), c.result) << c.name;
        EXPECT_EQ(one.StringResult(), c.text) << c.name;
        EXPECT_EQ(one.szRet, c.id) << c.name;
        EXPECT_FALSE(one.Visible()) << c.name;
    }
    EXPECT_EQ(ui.log(), "modal frmSelect\nmodal frmSelect\nmodal frmSelect");
}

TEST_F(FrmSelectTest, TypingANewTextReturnsItWithoutAnId)
{
    select.setData(rowsOf({"1|A-01", "2|A-02", "3|A-03"}));
    select.AllowNew(true);
    ui.onModal("frmSelect", [&](component::Form&) {
        list().setRow(1);
        list().press(KeyEnter); // Enter on "<new>" opens its edit
        ASSERT_TRUE(list().editing());
        list().typeInEditor("B-17");
        list().press(KeyEnter);
    });
    ui.showModal(select, nullptr);
    // A newly typed text has no id, so Result stays -1 while both strings carry the text.
    EXPECT_EQ(select.Result(), -1);
    EXPECT_EQ(select.StringResult(), "B-17");
    EXPECT_EQ(select.szRet, "B-17");
    EXPECT_FALSE(list().editing());
}

TEST_F(FrmSelectTest, EscapeTakesNothing)
{
    select.setData(rowsOf({"1|A-01"}));
    select.AllowNew(true);
    ui.onModal("frmSelect", [&](component::Form&) { list().press(KeyEscape); });
    ui.showModal(select, nullptr);
    expectNothingTaken();
    EXPECT_FALSE(select.Visible());
}

TEST_F(FrmSelectTest, OnlyTheNewRowCanBeEditedAndItsDoubleClickDoesNothing)
{
    select.setData(rowsOf({"1|A-01"}));
    // type returns false when the cell refuses to be edited.
    EXPECT_FALSE(list().type(1, 1, "nytt")); // no "<new>" row: row 1 is data
    select.AllowNew(true);
    EXPECT_FALSE(list().type(1, 2, "nytt"));
    list().dblClick(1, 1);
    expectNothingTaken();
    // Other keys than Enter and Escape do nothing.
    list().press(9);
    expectNothingTaken();
}

TEST_F(FrmSelectTest, EmptyListShowsOneRowThatGivesZero)
{
    // With no data the grid keeps one empty row. Enter on it gives Result 0, unlike Escape, which
    // leaves -1.
    EXPECT_EQ(list().Rows(), 1);
    EXPECT_EQ(list().shown(), "");
    list().press(KeyEnter);
    EXPECT_EQ(select.Result(), 0);
    EXPECT_EQ(select.StringResult(), "");
    EXPECT_EQ(select.szRet, "");
}

TEST_F(FrmSelectTest, ShownColumnsFollowDataColAndCol2)
{
    select.setData(rowsOf({"G1|Verktøy", "G2|Maling"}));
    select.list().setCols(2);
    EXPECT_EQ(list().rowText(1), "Verktøy | ");
    // setDataCol chooses the column shown first and setCol2 the column shown second. Before these
    // calls the first shows column 2 and the second is empty. The double click on row 2 still
    // takes column 1, G2, as szRet.
    select.setDataCol(1);
    select.setCol2(2);
    EXPECT_EQ(list().shown(), "G1 | Verktøy\nG2 | Maling");
    list().dblClick(2, 2);
    EXPECT_EQ(select.szRet, "G2");
}

} // namespace
