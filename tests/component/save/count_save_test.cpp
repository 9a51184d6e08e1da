#include "tests/component/save/SaveFixture.h"

#include "component/common/frmBuzy.h"
#include "host/core/Amount.h"
#include "host/text/TextTable.h"

namespace {

using host::Amount;
using savetest::units;

class CountSave : public savetest::SaveTest {};

TEST_F(CountSave, TodaysCountPostsOneRecordPerLineWithADifferenceAndBringsTheBooksToTheCount)
{
    line(1, "1001", 1, 1, "70"); // position 1, books 72
    line(2, "1001", 2, 4, "7");  // position 2, books 7: a difference of 0 is posted too
    line(3, "2001", 1, 3, "");   // not counted
    line(4, "1002", 1, 2, "0");  // position 3, books -6
    ui.clearLog();

    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"1|-2|70||4", "2|0|7", "3|6|0"}));
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\nhide frmBuzy\nmsgbox[Lagret] Endinger lagret.");
    for (const auto& [position, count] : {std::pair{1, 70}, {2, 7}, {3, 0}}) {
        EXPECT_EQ(company.innMinusUt(position), Amount::fromUnits(count)) << position;
        EXPECT_EQ(company.movementSum(position), Amount::fromUnits(count)) << position;
        EXPECT_EQ(countLines(position), 1) << position;
    }
    EXPECT_EQ(countLines(4), 0);
    EXPECT_EQ(sheet().lines().RowCount(), 0);
    EXPECT_EQ(sheet().lcReg().Rows(), 1);
    EXPECT_FALSE(sheet().isDirty());
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(company.scalar("select count(*) from c..systemlaas").toInt(), 0);
}

TEST_F(CountSave, TodaysCountIsComparedWithTheBooksAsTheyAreWhenSaved)
{
    line(1, "1001", 1, 1, "70");
    EXPECT_EQ(lines().cell(1, cols().differ), units(-2));
    // Another user receives 10 after the line was typed.
    company.execute("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, pickid)"
                    " values ('1001', 1, getdate(), getdate(), 10, 0)");
    company.execute("update c..varelager set inn = inn + 10 where id = 1");

    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"1|-12|70||1"}));
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(70));
}

// The books of a batch are read together; a position's second line reads them
// after its first line's record.
TEST_F(CountSave, ASecondLineOfAPositionIsComparedWithTheBooksAfterTheFirstLinesRecord)
{
    line(1, "1001", 1, 1, "70"); // position 1, books 72
    line(2, "1002", 1, 2, "0");  // position 3, books -6
    line(3, "1001", 1, 1, "75");

    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"1|-2|70||3", "3|6|0", "1|5|75"}));
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(75));
    EXPECT_EQ(countLines(1), 2);
    EXPECT_EQ(company.innMinusUt(3), Amount());
}

TEST_F(CountSave, AHistoricCountPostsAtTheCountMomentWithTheSheetsDifference)
{
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    line(1, "1001", 1, 1, "60"); // the books held 70 then

    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"1|-10|60|01/03/2024 00:00:00|1"}));
    const auto posted = company.select("select transdato, antall, pickid from c..leveringslinje where varelagerid = 1"
                                       " and pickid in (-997,-998) and id > " + QString::number(firstNewLine));
    ASSERT_EQ(posted.rows.size(), 1u);
    EXPECT_EQ(posted.rows[0][0].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(Amount::fromVariant(posted.rows[0][1]), Amount::fromUnits(-10));
    EXPECT_EQ(posted.rows[0][2].toInt(), -998);
    host::qf_lager::storageC stock;
    stock.setUs(&us());
    EXPECT_EQ(stock.GetCalculatedStorage(Amount::fromUnits(1), "01.03.2024 00:00:00"), Amount::fromUnits(60));
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(62));
}

TEST_F(CountSave, ASheetWithoutCountsSavesNothingAndKeepsItsLines)
{
    line(1, "1001", 1, 1, "");
    line(2, "1002", 2, 4, ""); // no position there yet
    ASSERT_EQ(lines().cell(2, 1), "-1");
    ui.clearLog();

    sheet().Save();

    EXPECT_TRUE(postings.records.isEmpty());
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\nmsgbox[Ingen data] Ingen data å lagre\nhide frmBuzy");
    EXPECT_EQ(sheet().lines().RowCount(), 2);
    EXPECT_TRUE(sheet().isDirty());
    // The lines stay, and so does their stored copy: a crash now loses nothing.
    EXPECT_EQ(host::text::TextTable(stored()).RowCount(), 2);
    // The position was created all the same.
    const QVariant created = company.scalar("select id from c..varelager where vareident = '1002' and lager = 2 and lokasjonid = 4");
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(lines().cell(2, 1), created.toString());
}

TEST_F(CountSave, TheSheetIsStoredWithEveryLineBeforeTheFirstPosting)
{
    line(1, "1001", 1, 1, "70");
    line(2, "1001", 2, 4, "5");
    postings.before = [this](int call) {
        if (call != 1)
            return;
        const host::text::TextTable copy(stored());
        ASSERT_EQ(copy.RowCount(), 2);
        EXPECT_EQ(copy.TextArray(cols().count, 1), "70");
        EXPECT_EQ(copy.TextArray(cols().count, 2), "5");
    };
    sheet().Save();
    EXPECT_EQ(postings.records.size(), 2);
}

TEST_F(CountSave, ARefusalEndsTheSaveWithItsTextAndSavingAgainPostsOnlyTheRest)
{
    line(1, "1001", 1, 1, "70");
    line(2, "1001", 2, 4, "5");
    line(3, "2001", 1, 3, "390");
    postings.refuseAt = 2;
    postings.refusal = "Lagerposisjonen er sperret for telling";
    ui.clearLog();

    sheet().Save();

    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\n"
                        "msgbox[Advarsel] Save error : Lagerposisjonen er sperret for telling\n"
                        "hide frmBuzy");
    EXPECT_EQ(sheet().lastError(), "Lagerposisjonen er sperret for telling");
    EXPECT_EQ(sheet().lines().RowCount(), 3);
    EXPECT_TRUE(sheet().isDirty());
    EXPECT_EQ(host::text::TextTable(stored()).RowCount(), 3) << "the lines not posted wait in the stored copy";
    EXPECT_EQ(company.scalar("select count(*) from c..systemlaas").toInt(), 0);
    EXPECT_EQ(countLines(1), 1);
    EXPECT_EQ(countLines(2), 0);

    postings.refuseAt = 0;
    postings.records.clear();
    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"2|-2|5", "4|-10|390"}));
    for (const auto& [position, count] : {std::pair{1, 70}, {2, 5}, {4, 390}}) {
        EXPECT_EQ(countLines(position), 1) << position;
        EXPECT_EQ(company.innMinusUt(position), Amount::fromUnits(count)) << position;
    }
    EXPECT_EQ(sheet().lines().RowCount(), 0);
}

// Every step of a save refused in turn: nothing is half done and saving
// again posts exactly the rest, each position once.
TEST_F(CountSave, ARefusalAtAnyLineLeavesNothingHalfDoneAndTheNextSavePostsTheRest)
{
    struct Line {
        const char* item;
        int storage, location, position;
    };
    const Line sheetLines[] = {{"1001", 1, 1, 1}, {"1001", 2, 4, 2}, {"1002", 1, 2, 3}, {"2001", 1, 3, 4}};
    const int n = int(std::size(sheetLines));
    for (int refuseAt = 1; refuseAt <= n; ++refuseAt) {
        SCOPED_TRACE("refused at " + std::to_string(refuseAt));
        open();
        const qint64 before = countLinesNow();
        // Each round counts every position one above its book stock.
        QList<Amount> counts;
        for (int i = 0; i < n; ++i) {
            counts << company.innMinusUt(sheetLines[i].position) + Amount::fromUnits(1);
            line(i + 1, sheetLines[i].item, sheetLines[i].storage, sheetLines[i].location, counts.last().toString());
        }
        postings.records.clear();
        postings.refuseAt = refuseAt;
        postings.refusal = "Nektet";
        sheet().Save();
        EXPECT_EQ(sheet().lastError(), "Nektet");
        EXPECT_EQ(countLinesNow() - before, refuseAt - 1);
        EXPECT_EQ(company.scalar("select count(*) from c..systemlaas").toInt(), 0);
        EXPECT_EQ(sheet().lines().RowCount(), n);

        postings.records.clear();
        postings.refuseAt = 0;
        sheet().Save();
        EXPECT_EQ(sheet().lastError(), "");
        EXPECT_EQ(postings.records.size(), n - refuseAt + 1);
        EXPECT_EQ(countLinesNow() - before, n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(company.innMinusUt(sheetLines[i].position), counts[i]) << sheetLines[i].position;
    }
}

TEST_F(CountSave, APostedLineWhoseCountIsChangedIsPostedAgain)
{
    line(1, "1001", 1, 1, "70");
    line(2, "1001", 2, 4, "5");
    postings.refuseAt = 2;
    postings.refusal = "sperret";
    sheet().Save();
    ASSERT_EQ(countLines(1), 1);

    lines().setCell(1, cols().count, "71");
    postings.refuseAt = 0;
    postings.records.clear();
    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"1|1|71||2", "2|-2|5"}));
    EXPECT_EQ(countLines(1), 2);
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(71));
}

TEST_F(CountSave, ASaveCutOffHalfWayIsFinishedFromTheStoredSheetWithoutPostingALineTwice)
{
    line(1, "1001", 1, 1, "70");
    line(2, "1002", 2, 4, "3"); // its position is created by the save
    line(3, "2001", 1, 3, "390");
    line(4, "1002", 1, 2, "0");
    // The program dies as the third record is handed over: what it leaves
    // is the stored copy as it was then.
    QString leftBehind;
    postings.before = [&](int call) {
        if (call == 3)
            leftBehind = stored();
    };
    postings.refuseAt = 3;
    postings.refusal = "borte";
    sheet().Save();
    ASSERT_FALSE(leftBehind.isEmpty());
    fixtures::storeSheetText(us(), leftBehind);

    // The next start: the sheet comes back and is saved again.
    postings = {};
    open();
    ASSERT_EQ(sheet().lines().RowCount(), 4);
    EXPECT_TRUE(sheet().isDirty());
    sheet().Save();

    const qint32 created =
        company.scalar("select id from c..varelager where vareident = '1002' and lager = 2 and lokasjonid = 4").toInt();
    EXPECT_EQ(postings.records, QStringList({"4|-10|390", "3|6|0"}));
    for (const auto& [position, count] : {std::pair{1, 70}, {created, 3}, {4, 390}, {3, 0}}) {
        EXPECT_EQ(countLines(position), 1) << position;
        EXPECT_EQ(company.innMinusUt(position), Amount::fromUnits(count)) << position;
    }
    EXPECT_EQ(sheet().lines().RowCount(), 0);
    EXPECT_EQ(stored(), "");
}

// A sheet counted for a past day and cut off comes back at its count
// moment: the rest is posted at that moment, not as today's count.
TEST_F(CountSave, ASaveForAPastDayCutOffIsFinishedAtTheSameMoment)
{
    open(fixtures::SheetLayouts::Host); // the host's messages give the time of day
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    sheet().cmbTid.setListIndex(1);
    sheet().cmbTid_Click();
    line(1, "1001", 1, 1, "60");
    line(2, "1001", 2, 4, "5");
    host::sheetstore::StoredSheet leftBehind;
    postings.before = [&](int call) {
        if (call == 2)
            leftBehind = fixtures::storedSheet(us());
    };
    postings.refuseAt = 2;
    postings.refusal = "borte";
    sheet().Save();
    ASSERT_EQ(leftBehind.lines.size(), 2);
    EXPECT_EQ(QStringList({leftBehind.countDate, leftBehind.countTime}), QStringList({"01.03.2024", "1"}));
    fixtures::storeSheet(us(), leftBehind);

    postings = {};
    open(fixtures::SheetLayouts::Host);
    EXPECT_EQ(sheet().txtDate.Text(), "01.03.2024");
    EXPECT_EQ(sheet().cmbTid.ListIndex(), 1);
    EXPECT_TRUE(sheet().cmbTid.Enabled());
    sheet().Save();

    ASSERT_EQ(postings.records.size(), 1);
    EXPECT_TRUE(postings.records[0].startsWith("2|")) << postings.records[0].toStdString();
    EXPECT_TRUE(postings.records[0].contains("01/03/2024 23:59:59")) << postings.records[0].toStdString();
    EXPECT_EQ(countLines(2), 1);
    EXPECT_TRUE(fixtures::storedSheet(us()).lines.isEmpty());
}

// While the cut-off save lay stored, another count posted one of its
// positions not yet posted: that count line is the other's, not this one's.
TEST_F(CountSave, ACountOfAnotherSaveAfterTheCutOffIsNotTakenForTheLinesOwn)
{
    line(1, "1001", 1, 1, "70");
    line(2, "2001", 1, 3, "390");
    QString leftBehind;
    postings.before = [&](int call) {
        if (call == 2)
            leftBehind = stored();
    };
    postings.refuseAt = 2;
    postings.refusal = "borte";
    sheet().Save();
    ASSERT_FALSE(leftBehind.isEmpty());
    fixtures::storeSheetText(us(), leftBehind);

    const auto other = company.openSession();
    const auto stock = other->create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    ASSERT_TRUE(stock->AdjustStorage("4\x06" "0\x06" "395"));

    postings = {};
    open();
    sheet().Save();

    EXPECT_EQ(postings.records, QStringList({"4|-5|390"}));
    EXPECT_EQ(countLines(4), 2);
    EXPECT_EQ(company.innMinusUt(4), Amount::fromUnits(390));
    EXPECT_EQ(countLines(1), 1);
    EXPECT_EQ(stored(), "");
}

TEST_F(CountSave, OnlyTheCreatedLocationsNoLineUsesAreDeleted)
{
    const qint32 counted = sheet().p_CreateLocation("X-01", 1, true);
    const qint32 unused = sheet().p_CreateLocation("X-02", 1, true);
    const qint32 uncounted = sheet().p_CreateLocation("X-03", 1, true);
    ASSERT_GT(uncounted, 0);
    line(1, "1001", 1, counted, "4");
    line(2, "2001", 1, uncounted, "");

    sheet().Save();

    const auto exists = [this](qint32 id) {
        return company.scalar(QStringLiteral("select count(*) from c..varelokasjon where id = %1").arg(id)).toInt() == 1;
    };
    EXPECT_TRUE(exists(counted));
    EXPECT_TRUE(exists(uncounted));
    EXPECT_FALSE(exists(unused));
    EXPECT_EQ(sheet().createdLocations().RowCount(), 0);
}

} // namespace

namespace {

TEST_F(CountSave, ClosingWithAYesWhoseSaveFailsKeepsTheWindowAndItsLines)
{
    line(1, "1001", 1, 1, "70");
    sheet().setDirty(true);
    postings.refuseAt = 1;
    postings.refusal = "sperret";
    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", component::MsgAnswer::Yes);
    // The same review as the save command's.
    const QString review = "Linjer: 1\nPosisjoner med differanse: 1\nSum positive differanser: 0 (grunnenhet)\n"
                           "Sum negative differanser: -2 (grunnenhet)\nToleranse: av\n\n"
                           "OK: lagre alt.\nAvbryt: tilbake til arket.";
    ui.answerMsgBox(review, "Gjennomgang før lagring", component::MsgAnswer::OK);
    ui.clearLog();

    sheet().QueryClose();

    EXPECT_EQ(ui.log(), "msgbox[Lagre endringer?] Vil du lagre endringene? -> Yes\n"
                        "msgbox[Gjennomgang før lagring] " + review + " -> OK\n"
                        "modeless frmBuzy [Lagrer varetelling]\n"
                        "msgbox[Advarsel] Save error : sperret\n"
                        "hide frmBuzy");
    EXPECT_TRUE(sheet().Visible());
    EXPECT_EQ(sheet().lines().RowCount(), 1);
    EXPECT_TRUE(sheet().isDirty());
}

} // namespace
