/*
 * Tests the review that comes before posting a count sheet. SaveReview::of goes through the sheet
 * lines, sums positive and negative differences in base units and lists the lines past a
 * Tolerance, largest difference first. HoldOverSave runs the given save over the lines within,
 * keeps the listed lines in the sheet marked for a recount and stores them with the sheet, so they
 * come back after reopening. Other tests drive the save and close commands through scripted
 * message-box answers, check how typed tolerance texts are read and stored, and cover a save
 * refused partway through.
 */
#include "tests/component/save/SaveFixture.h"

#include "component/save/CountSave.h"
#include "component/save/HoldOverSave.h"
#include "component/save/ReviewedSave.h"
#include "component/save/SaveReview.h"
#include "host/core/Amount.h"

namespace {

using component::SaveReview;
using component::Tolerance;
using host::Amount;

// The review of the lines below at a tolerance of 5.
const QString ReviewAtFive =
    "Linjer: 5\nPosisjoner med differanse: 4\nSum positive differanser: 9 (grunnenhet)\n"
    "Sum negative differanser: -22 (grunnenhet)\nToleranse: 5\nLinjer over toleransen: 2\n"
    "  linje 4: 2001 (Hovedlager, B-01) beholdning 400, telt 380, differanse -20\n"
    "  linje 3: 1002 (Hovedlager, A-02) beholdning -6, telt 0, differanse 6\n\n"
    "Ja: lagre alt.\n"
    "Nei: lagre alt unntatt linjene over toleransen; de blir stående i arket for ny telling.\n"
    "Avbryt: tilbake til arket.";

// Five counted lines of the small company: differences -2, 0, +6, -20 and
// +3 against a book stock of 0.
class SaveReviewTest : public savetest::SaveTest {
protected:
    // Differences follow from count minus book stock: 70-72=-2, 7-7=0, 0-(-6)=6, 380-400=-20 and
    // 3-0=3. That gives 4 positions with a difference, a positive sum of 9 and a negative sum of
    // -22.
    void SetUp() override
    {
        SaveTest::SetUp();
        line(1, "1001", 1, 1, "70");  // position 1, books 72
        line(2, "1001", 2, 4, "7");   // position 2, books 7
        line(3, "1002", 1, 2, "0");   // position 3, books -6
        line(4, "2001", 1, 3, "380"); // position 4, books 400
        line(5, "2001", 3, 0, "3");   // position 5, books 0
        const char* places[][2] = {{"Hovedlager", "A-01"}, {"Butikk", "K-01"}, {"Hovedlager", "A-02"},
                                   {"Hovedlager", "B-01"}, {"Ytterlager", ""}};
        // The storage and location texts are written into the lines so that the review can name
        // each place, as in "(Hovedlager, B-01)".
        for (int row = 1; row <= 5; ++row) {
            lines().setCell(row, cols().storage, places[row - 1][0]);
            lines().setCell(row, cols().location, places[row - 1][1]);
        }
    }

    // Keeps the rows in the order the review lists them, so the tests check the sorting as well as
    // the choice of lines.
    static std::vector<int> rows(const SaveReview& review)
    {
        std::vector<int> rows;
        for (const auto& l : review.overTolerance)
            rows.push_back(l.row);
        return rows;
    }
    QString count(int row) { return lines().cell(row, cols().count); }
    // The grid column that shows the count.
    int countColumn()
    {
        for (int col = 1; col <= sheet().lcReg().Cols(); ++col)
            if (sheet().lcReg().ColData(col) == cols().count)
                return col;
        return 0;
    }
};

// Empty text and "av" both read as off, whose text() is empty. Blanks are trimmed and "10 %" comes
// back as "10%". 0 is accepted, while a negative number, a word or a bare "%" is refused.
TEST(ToleranceText, ReadsUnitsPercentAndOffAndRefusesTheRest)
{
    const struct {
        const char* typed;
        std::optional<QString> read; // as text() gives it back; none: refused
    } cases[] = {
        {"", QString()},       {"av", QString()},  {" 5 ", QString("5")},  {"10%", QString("10%")},
        {"10 %", QString("10%")}, {"0", QString("0")}, {"-1", std::nullopt}, {"fem", std::nullopt},
        {"%", std::nullopt},
    };
    for (const auto& c : cases) {
        // A refused text gives an empty optional rather than an off tolerance.
        const std::optional<Tolerance> t = Tolerance::parse(QString::fromUtf8(c.typed));
        ASSERT_EQ(t.has_value(), c.read.has_value()) << c.typed;
        if (t)
            EXPECT_EQ(t->text(), *c.read) << c.typed;
    }
}

TEST_F(SaveReviewTest, SumsTheDifferencesInBaseUnits)
{
    // A default Tolerance is off: nothing is listed and the text ends in "Toleranse: av".
    const SaveReview review = SaveReview::of(lines(), Tolerance());
    EXPECT_EQ(review.lines, 5);
    EXPECT_EQ(review.positionsWithDifference, 4);
    EXPECT_EQ(review.plus, Amount::fromUnits(9));
    EXPECT_EQ(review.minus, Amount::fromUnits(-22));
    EXPECT_TRUE(review.overTolerance.empty());
    EXPECT_EQ(review.text().join('\n'), "Linjer: 5\nPosisjoner med differanse: 4\n"
                                        "Sum positive differanser: 9 (grunnenhet)\n"
                                        "Sum negative differanser: -22 (grunnenhet)\nToleranse: av");
}

TEST_F(SaveReviewTest, ListsTheLinesPastTheToleranceLargestFirst)
{
    const struct {
        const char* tolerance;
        std::vector<int> rows;
    } cases[] = {
        {"5", {4, 3}},      // |-20|, |+6|; 5 itself is within
        {"2", {4, 3, 5}},   // |-2| is not past 2
        {"10%", {3, 5}},    // 6 of -6 is 100 %, 3 of 0 is past any percentage; 20 of 400 is 5 %
        {"5%", {3, 5}},     // exactly 5 % is within
        {"4%", {4, 3, 5}},
        {"1000", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(SaveReview::of(lines(), *Tolerance::parse(c.tolerance))), c.rows) << c.tolerance;

    const SaveReview review = SaveReview::of(lines(), *Tolerance::parse("5"));
    // mid(4) skips the four summary lines, which the previous test checks.
    EXPECT_EQ(review.text().mid(4).join('\n'),
              "Toleranse: 5\nLinjer over toleransen: 2\n"
              "  linje 4: 2001 (Hovedlager, B-01) beholdning 400, telt 380, differanse -20\n"
              "  linje 3: 1002 (Hovedlager, A-02) beholdning -6, telt 0, differanse 6");
}

TEST_F(SaveReviewTest, HoldingOverPostsExactlyTheLinesWithinAndKeepsTheRestForARecount)
{
    const SaveReview review = SaveReview::of(lines(), *Tolerance::parse("5"));
    // At tolerance 5, rows 4 and 3 are past it; HoldOverSave returns how many it held back and
    // runs CountSave on what is left.
    const int held =
        component::HoldOverSave(sheet(), review.overTolerance, [](component::SheetContext& s) { component::CountSave(s).Run(); }).Run();

    EXPECT_EQ(held, 2);
    // The first record names the sheet's lines: the held ones stay in it while it is saved.
    EXPECT_EQ(postings.records, QStringList({"1|-2|70||5", "2|0|7", "5|3|3"}));
    // Positions 3 and 4 get no count lines, so their inn-minus-ut stays at the old book stock of
    // 400; position 5 now reads 3.
    EXPECT_EQ(countLines(3), 0);
    EXPECT_EQ(countLines(4), 0);
    EXPECT_EQ(company.innMinusUt(4), Amount::fromUnits(400));
    EXPECT_EQ(company.innMinusUt(5), Amount::fromUnits(3));

    // Through a restart: the stored copy brings back the two lines, not counted, marked.
    open();
    ASSERT_EQ(lines().RowCount(), 2);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(count(row), "") << row;
        EXPECT_EQ(lines().cell(row, cols().differ), "") << row;
        EXPECT_TRUE(component::HoldOverSave::IsMarkedForRecount(lines(), row)) << row;
    }
    EXPECT_EQ(lines().cell(1, cols().ident), "1002");
    EXPECT_EQ(lines().cell(2, cols().ident), "2001");
    // The stock id column still ties row 2 to position 4, so a recount posts to the same position.
    EXPECT_EQ(lines().cell(2, component::SheetLines::StockIdColumn), "4");
    // The sheet opens dirty because the held lines are still waiting to be posted.
    EXPECT_TRUE(sheet().isDirty());

    // Recounted within the tolerance, they post like any line.
    ui.clearLog();
    // A plain Save with no review set posts the recounted 399, which becomes position 4's new
    // inn-minus-ut.
    EXPECT_TRUE(grid().type(countColumn(), 2, "399"));
    EXPECT_EQ(lines().cell(2, cols().count), "399") << ui.log().toStdString();
    sheet().Save();
    EXPECT_EQ(company.innMinusUt(4), Amount::fromUnits(399));
}

TEST_F(SaveReviewTest, TheSaveCommandShowsTheReviewAndTheUserChoosesWhatIsPosted)
{
    component::StoreTolerance(*Tolerance::parse("5"));
    const QString review = ReviewAtFive;
    // The answer is scripted for this exact review text and title; Cancel returns to the sheet
    // with nothing posted and all five lines kept.
    ui.answerMsgBox(review, "Gjennomgang før lagring", component::MsgAnswer::Cancel);
    sheet().CB_Execute(host::ui::CommandControl{"save", 0});
    EXPECT_TRUE(postings.records.isEmpty());
    EXPECT_EQ(lines().RowCount(), 5);

    // No posts the three lines within the tolerance and leaves the two past it in the sheet, and
    // in its stored copy.
    ui.answerMsgBox(review, "Gjennomgang før lagring", component::MsgAnswer::No);
    sheet().CB_Execute(host::ui::CommandControl{"save", 0});
    EXPECT_EQ(postings.records.size(), 3);
    EXPECT_EQ(lines().RowCount(), 2);
    EXPECT_TRUE(fixtures::storedSheetText(us()).contains("2001"));
}

// Saving on the way out is the same save: reviewed, going back keeps the
// window, and the lines held for a recount outlast the window.
TEST_F(SaveReviewTest, ClosingWithASaveShowsTheReviewAndTheHeldLinesStayStored)
{
    component::StoreTolerance(*Tolerance::parse("5"));
    // Marking the sheet dirty makes QueryClose ask whether to save, which then leads into the same
    // review as the save command.
    sheet().setDirty(true);
    const auto closeAnswering = [this](component::MsgAnswer review) {
        ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", component::MsgAnswer::Yes);
        ui.answerMsgBox(ReviewAtFive, "Gjennomgang før lagring", review);
        sheet().QueryClose();
    };
    // Cancel in the review keeps the window open and posts nothing, even though the save question
    // was answered Yes.
    closeAnswering(component::MsgAnswer::Cancel);
    EXPECT_TRUE(sheet().Visible());
    EXPECT_TRUE(postings.records.isEmpty());
    EXPECT_EQ(lines().RowCount(), 5);

    // No closes the window after posting three lines, and the stored sheet keeps exactly the two
    // held lines, 1002 then 2001.
    closeAnswering(component::MsgAnswer::No);
    EXPECT_FALSE(sheet().Visible());
    EXPECT_EQ(postings.records.size(), 3);
    const host::sheetstore::StoredSheet stored = fixtures::storedSheet(us());
    ASSERT_EQ(stored.lines.size(), 2);
    EXPECT_TRUE(stored.lines.at(0).contains("1002") && stored.lines.at(1).contains("2001"));
}

TEST_F(SaveReviewTest, ASheetWithoutDifferencesIsSavedWithoutAReview)
{
    // Rows are removed from the bottom up, so the numbers of rows not yet removed stay valid; only
    // row 2, with difference 0, is left.
    for (int row = 5; row >= 1; --row)
        if (row != 2)
            sheet().p_RemoveLine(row);
    ui.clearLog();
    sheet().CB_Execute(host::ui::CommandControl{"save", 0});
    // A sheet without differences is posted at once as a single record, and no review box appears.
    EXPECT_EQ(postings.records, QStringList({"2|0|7||1"}));
    EXPECT_FALSE(ui.log().contains("Gjennomgang"));
}

TEST_F(SaveReviewTest, TheToleranceIsAskedKeptAndARefusalChangesNothing)
{
    const QString prompt = "Differanser over toleransen vises før lagring og kan telles på nytt.\n"
                           "Skriv et antall i grunnenhet (5) eller en prosent av beholdningen (10%). \"av\" slår den av.";
    // The cases run in order, each starting from the tolerance the case before it left. A refused
    // "fem" shows a message and keeps 10%, an empty answer changes nothing, "3" replaces it and
    // "av" turns it off.
    const struct {
        const char* typed;
        const char* kept; // the tolerance afterwards
    } cases[] = {
        {"10 %", "10%"}, {"fem", "10%"}, {"", "10%"}, {"3", "3"}, {"av", ""},
    };
    for (const auto& c : cases) {
        ui.answerInput(prompt, "Toleranse", c.typed);
        if (QString(c.typed) == "fem")
            ui.answerMsgBox("\"fem\" er ingen toleranse. Skriv et antall (5) eller en prosent (10%).", "Toleranse",
                            component::MsgAnswer::OK);
        sheet().CB_Execute(host::ui::CommandControl{"tolerance", 0});
        EXPECT_EQ(component::StoredTolerance().text(), c.kept) << c.typed;
    }
}

TEST_F(SaveReviewTest, ASaveCutOffWhileHoldingOverKeepsTheHeldLinesStoredAndALaterSaveKeepsThemWaiting)
{
    // The postings refuse at the second call with this text, so the save stops partway.
    postings.refuseAt = 2;
    postings.refusal = "Lagerposisjonen er sperret";
    const SaveReview review = SaveReview::of(lines(), *Tolerance::parse("5"));
    component::HoldOverSave(sheet(), review.overTolerance, [](component::SheetContext& s) { component::CountSave(s).Run(); }).Run();

    // Nothing of the held lines was posted; they are stored, not counted, marked.
    EXPECT_EQ(countLines(3), 0);
    EXPECT_EQ(countLines(4), 0);
    // After the cut-off the sheet keeps all five lines, and the stored copy has five too.
    ASSERT_EQ(lines().RowCount(), 5);
    const host::sheetstore::StoredSheet stored = fixtures::storedSheet(us());
    ASSERT_EQ(stored.lines.size(), 5);
    for (const int row : {3, 4}) {
        EXPECT_EQ(count(row), "") << row;
        EXPECT_TRUE(component::HoldOverSave::IsMarkedForRecount(lines(), row)) << row;
        // The stored form of each held line ends with a QChar(6) separator and "1", the recount
        // mark.
        EXPECT_TRUE(stored.lines.at(row - 1).endsWith(QChar(6) + QString("1"))) << row;
    }

    // Posting everything later posts the rest and keeps the lines waiting for their recount.
    postings.refuseAt = 0;
    // An empty hold list still holds rows 3 and 4, because they are marked for a recount; only
    // what is unmarked is posted, such as position 5's count of 3.
    component::HoldOverSave(sheet(), {}, [](component::SheetContext& s) { component::CountSave(s).Run(); }).Run();
    EXPECT_EQ(company.innMinusUt(5), Amount::fromUnits(3));
    ASSERT_EQ(lines().RowCount(), 2);
    EXPECT_EQ(lines().cell(1, cols().ident), "1002");
    EXPECT_EQ(lines().cell(2, cols().ident), "2001");
    EXPECT_EQ(fixtures::storedSheet(us()).lines.size(), 2);
}

} // namespace
