/*
 * Checks the count list handed to the report. CountListOfSelection reads positions from the
 * database by a FilterChoice, while CountListOfSheet takes the sheet's own lines. p_Print first
 * asks a callback what to list, and the fixture's RecordingReport captures what reaches the report
 * engine. walk flattens a list into strings so whole lists compare in one expectation. Blind lists
 * keep their lines but carry no stock.
 */
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/RecordingReport.h"

#include "component/filter/FilterGroups.h"
#include "component/output/BlindCount.h"
#include "component/output/CountList.h"
#include "host/stock/qf_vareGrp.h"

namespace {

using component::CountListChoice;
using component::FilterChoice;
using host::report::CountList;

// Each line as "location item stock" (the storage in front when the list has several).
QStringList walk(const CountList& list)
{
    // The storage name goes in front only when list.storage is empty; stock uses its own toString,
    // which gives a decimal comma, as in -0,5.
    QStringList lines;
    for (const auto& l : list.lines)
        lines << (list.storage.isEmpty() ? l.storage + QLatin1Char(' ') : QString()) + l.location + QLatin1Char(' ')
                     + l.item + QLatin1Char(' ') + l.unit + QLatin1Char(' ') + l.stock.toString();
    return lines;
}

class CountListTest : public fixtures::CountSheetTest {
protected:
    // Only Storage is set; the "storage 1" case shows the other defaults restrict nothing further.
    FilterChoice storage(qint32 id)
    {
        FilterChoice choice;
        choice.Storage = id;
        return choice;
    }
    QString groups(const QString& code, bool subgroups)
    {
        // Creates the item group library through us() by its registered name and turns a group
        // code into the filter's group list, with or without subgroups.
        auto library = us().create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
        return component::FilterGroupList(*library, code, subgroups);
    }
};

// Each in the item's own unit, the one a count of it is typed in: 1002 in
// KRT of 12 (-6 on the books), 2001 in PAK of 200 (400 on the books).
TEST_F(CountListTest, ASelectionListsItsStoragesPositionsByLocationThenItem)
{
    open();
    // Each case has a label for failure output, the choice, and the expected lines in walking
    // order, location first and then item.
    const struct {
        const char* what;
        FilterChoice choice;
        QStringList lines;
    } cases[] = {
        {"storage 1", storage(1), {"A-01 1001 STK 72", "A-02 1002 KRT -0,5", "B-01 2001 PAK 2"}},
        {"with old items", [&] { auto c = storage(1); c.Old_Articles = true; return c; }(),
         {"A-01 1001 STK 72", "A-01 2002 STK 0", "A-02 1002 KRT -0,5", "B-01 2001 PAK 2"}},
        {"location range", [&] { auto c = storage(1); c.FromLocationStr = "A-02"; c.ToLocationStr = "B-01"; return c; }(),
         {"A-02 1002 KRT -0,5", "B-01 2001 PAK 2"}},
        {"one end of a range is none", [&] { auto c = storage(1); c.FromLocationStr = "A-02"; return c; }(),
         {"A-01 1001 STK 72", "A-02 1002 KRT -0,5", "B-01 2001 PAK 2"}},
        {"group with subgroups", [&] { auto c = storage(1); c.Group = groups("10", true); return c; }(),
         {"A-01 1001 STK 72", "A-02 1002 KRT -0,5"}},
        {"group alone", [&] { auto c = storage(1); c.Group = groups("10", false); return c; }(), {}},
        {"storage 2", storage(2), {"K-01 1001 STK 7"}},
        {"negative stock only", [&] { auto c = storage(1); c.ToShow = 3; return c; }(), {"A-02 1002 KRT -0,5"}},
    };
    for (const auto& c : cases) {
        // The last argument is the blind flag; the date passes through unchanged to countDate.
        const CountList list = component::CountListOfSelection(us(), c.choice, "06.05.2024", false);
        EXPECT_EQ(walk(list), c.lines) << c.what;
        EXPECT_EQ(list.countDate, "06.05.2024");
        EXPECT_EQ(list.company, "Testfirma AS");
    }
    // A selection limited to one storage names it in list.storage, even with an empty date.
    EXPECT_EQ(component::CountListOfSelection(us(), storage(1), "", false).storage, "Hovedlager");
}

TEST_F(CountListTest, TheSheetsLinesAreListedInWalkingOrderWithoutPlacelessLinesFirst)
{
    open();
    const auto& c = cols();
    // Rows are put in shuffled order; the second has storage and location ids 0, the placeless
    // line.
    const QList<QList<std::pair<int, QString>>> rows = {
        {{c.ident, "2001"}, {c.storage_id, "1"}, {c.storage, "Hovedlager"}, {c.location_id, "3"}, {c.location, "B-01"}, {c.unit, "PAK"}, {c.baseUnit, "STK"}},
        {{c.ident, "1002"}, {c.storage_id, "0"}, {c.storage, "<udefinert>"}, {c.location_id, "0"}, {c.location, "<udefinert>"}, {c.unit, "KRT"}, {c.baseUnit, "STK"}},
        {{c.ident, "1001"}, {c.storage_id, "2"}, {c.storage, "Butikk"}, {c.location_id, "4"}, {c.location, "K-01"}, {c.unit, "STK"}},
        {{c.ident, "1001"}, {c.storage_id, "1"}, {c.storage, "Hovedlager"}, {c.location_id, "1"}, {c.location, "A-01"}, {c.unit, "STK"}},
    };
    for (int row = 1; row <= rows.size(); ++row) {
        putLine(row, rows.at(row - 1));
        sheet().p_FillStockFigures(row, true);
    }
    // A list of sheet lines names no single storage, so walk puts each line's storage in front.
    const CountList list = component::CountListOfSheet(sheet(), false);
    EXPECT_EQ(list.storage, "");
    // Sorted by storage name, then location, then item, with the placeless line last and its
    // storage and location blank; where a base unit was given it is used, so 2001 shows 400 STK
    // rather than 2 PAK.
    EXPECT_EQ(walk(list), QStringList({"Butikk K-01 1001 STK 7", "Hovedlager A-01 1001 STK 72",
                                       "Hovedlager B-01 2001 STK 400", "  1002 STK 12"}));
}

TEST_F(CountListTest, BlindTheListCarriesNoBookStock)
{
    open();
    // Blind keeps every line of the selection, but each stock comes back as 0.
    const CountList list = component::CountListOfSelection(us(), storage(1), "", true);
    EXPECT_TRUE(list.blind);
    EXPECT_EQ(walk(list), QStringList({"A-01 1001 STK 0", "A-02 1002 KRT 0", "B-01 2001 PAK 0"}));
}

TEST_F(CountListTest, PrintAsksWhatToListAndHandsTheReportEngineThatList)
{
    QStringList reports;
    fixtures::RecordingReport::registerOn(us(), reports);
    open();
    // Chooses a database selection of storage 1 instead of the sheet's lines.
    const auto selection = [](component::SheetContext&) {
        CountListChoice choice;
        choice.sheetLines = false;
        choice.selection.Storage = 1;
        return std::optional<CountListChoice>(choice);
    };
    sheet().p_Print(selection);
    // An empty optional cancels the print, so only two reports are recorded for three calls.
    sheet().p_Print([](component::SheetContext&) { return std::optional<CountListChoice>(); });
    component::ToggleBlind(sheet());
    sheet().p_Print(selection);
    // Each record gives the report file, preview, printer, batch, format and line count; "blind"
    // is added only after ToggleBlind.
    EXPECT_EQ(reports, QStringList({"report rapport\\Telleliste.rpx preview=1 printer=1 batch=0 format= lines=3",
                                    "report rapport\\Telleliste.rpx preview=1 printer=1 batch=0 format= lines=3 blind"}));
}

TEST_F(CountListTest, TheSheetAsksWhetherItsLinesOrASelection)
{
    open();
    putLine(1, {{cols().ident, "1001"}, {cols().storage_id, "1"}, {cols().location_id, "1"}});
    const QString question = "Hva skal tellelisten vise?\n\nJa: linjene i tellearket.\n"
                             "Nei: et utvalg (lager, lokasjoner, varegruppe) som i filteret.\nAvbryt: ingen liste.";
    // The scripted UI answers the box matching this text and title: Yes picks the sheet lines, and
    // Cancel gives no choice at all.
    ui.answerMsgBox(question, "Skriv ut telleliste", component::MsgAnswer::Yes);
    const std::optional<CountListChoice> choice = component::AskCountListChoice(sheet());
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->sheetLines);
    ui.answerMsgBox(question, "Skriv ut telleliste", component::MsgAnswer::Cancel);
    EXPECT_FALSE(component::AskCountListChoice(sheet()));
}

} // namespace
