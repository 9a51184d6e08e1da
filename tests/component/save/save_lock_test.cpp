/*
 * Tests how saving a count sheet behaves when another process holds the posting lock (kind 10001)
 * or the count lock (kind 10002) in the company database. Each lock is held by running
 * STORAGECOUNT_EXE with "lock hold", which prints a "holder <kind>" line once it owns the lock.
 * The fixture waits for that line so the save never starts before the lock exists. locks() counts
 * rows of each kind in systemlaas, so a test can see during and after the save who still holds
 * what. TearDown kills a holder left running, so a long hold ends with its test.
 */
#include "tests/component/save/SaveFixture.h"

#include "component/common/frmBuzy.h"
#include "component/save/CountLock.h"

#include <QProcess>

namespace {

using savetest::units;

class SaveUnderLock : public savetest::SaveTest {
protected:
    void TearDown() override
    {
        // A holder is only killed while it still runs; waiting after kill() keeps the QProcess
        // from being torn down with a live child.
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished();
        }
    }

    // Lines 1..n over the positions of the company, each counted at 5.
    void lines(int n)
    {
        // Five positions repeat by row: row 6 wraps to the first entry, and row 7 gets the second,
        // item 1001 at storage 2, location 4.
        const struct {
            const char* item;
            int storage, location;
        } positions[] = {{"1001", 1, 1}, {"1001", 2, 4}, {"1002", 1, 2}, {"2001", 1, 3}, {"2002", 1, 1}};
        for (int row = 1; row <= n; ++row) {
            const auto& p = positions[(row - 1) % 5];
            line(row, p.item, p.storage, p.location, "5");
        }
    }

    // Another program holds the posting lock for that long.
    void holdPostingLock(double seconds)
    {
        // The hold time goes over as text, so 1.5 is passed as "1.5"; the description is what a
        // waiting save shows as the holder.
        m_holder.start(QStringLiteral(STORAGECOUNT_EXE),
                       {"lock", "hold", "10001", "--seconds", QString::number(seconds), "--description", "ordre 4711",
                        "--db", company.path()});
        ASSERT_TRUE(m_holder.waitForStarted());
        // Blocks until the holder prints its first line, allowing up to 10 s for each wait; a
        // failed wait reports the holder's stderr.
        while (!m_holder.canReadLine())
            ASSERT_TRUE(m_holder.waitForReadyRead(10000)) << m_holder.readAllStandardError().toStdString();
        // The first line must confirm that lock 10001 is now held, so the save under test meets a
        // lock that is really taken.
        ASSERT_TRUE(m_holder.readLine().startsWith("holder 10001"));
    }

    // Another count file import holds the stock-count lock for that long.
    void holdCountLock(double seconds)
    {
        m_holder.start(QStringLiteral(STORAGECOUNT_EXE),
                       {"lock", "hold", "10002", "--seconds", QString::number(seconds), "--description",
                        "Innlesing av tellefil", "--db", company.path()});
        ASSERT_TRUE(m_holder.waitForStarted());
        while (!m_holder.canReadLine())
            ASSERT_TRUE(m_holder.waitForReadyRead(10000)) << m_holder.readAllStandardError().toStdString();
        ASSERT_TRUE(m_holder.readLine().startsWith("holder 10002"));
    }

    qint64 locks(int kind)
    {
        // Counts the rows whose laastype is the given kind: 1 while someone holds it, 0 once it is
        // released.
        return company.scalar(QStringLiteral("select count(*) from c..systemlaas where laastype = %1").arg(kind)).toLongLong();
    }

    // Both hold helpers start the same process, so a test holds one lock at a time.
    QProcess m_holder;
};

TEST_F(SaveUnderLock, ThePostingLockIsLookedAtBeforeTheFirstLineAndEveryThirtieth)
{
    const struct {
        int lines;
        QList<int> postedBeforeEachCheck;
    } cases[] = {
        {29, {0}},
        {31, {0, 29}},
        {60, {0, 29, 59}},
    };
    for (const auto& k : cases) {
        // Each case reopens the sheet and clears the recorded postings, so neither lines nor
        // checks carry over between cases.
        open();
        postings = {};
        lines(k.lines);
        sheet().Save();
        EXPECT_EQ(postings.records.size(), k.lines);
        EXPECT_EQ(postings.postingChecks, k.postedBeforeEachCheck) << k.lines << " lines";
    }
}

TEST_F(SaveUnderLock, APostingUnderWayAtTheFirstLineIsWaitedForBeforeAnythingIsPosted)
{
    lines(3);
    holdPostingLock(1.5);
    // The hook runs before each posting call; on the first one the holder must already have let
    // go, and this save must hold the count lock again.
    postings.before = [this](int call) {
        if (call == 1) {
            EXPECT_EQ(locks(10001), 0) << "posted while the posting lock was held";
            EXPECT_EQ(locks(10002), 1) << "the count lock is taken again after the pause";
        }
    };
    ui.clearLog();

    sheet().Save();

    // The caption turns to the pause text while it waits and back once the posting lock is free;
    // the lines are then posted and the sheet emptied.
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\n"
                        "caption frmBuzy [Pause - Avventer lageroperasjoner (ordre/faktura/bestilling)]\n"
                        "caption frmBuzy [Lagrer varetelling]\n"
                        "hide frmBuzy\n"
                        "msgbox[Lagret] Endinger lagret.");
    EXPECT_EQ(postings.records.size(), 3);
    EXPECT_EQ(sheet().lines().RowCount(), 0);
    // The holder released the lock by itself after 1.5 s, so it ends on its own with exit code 0.
    EXPECT_TRUE(m_holder.waitForFinished(10000));
    EXPECT_EQ(m_holder.exitCode(), 0);
}

TEST_F(SaveUnderLock, AWaitThatRunsOutEndsTheSaveWithTheTimeOutAndReleasesTheCountLock)
{
    lines(2);
    holdPostingLock(60);
    // The holder keeps the lock for 60 s, far past this limit, so the wait runs out.
    sheet().setLockWaitLimit(300);
    ui.clearLog();

    sheet().Save();

    const QString timeout = "Timeout ved venting (kø) på lagring av ordre/faktura. Operasjon avbrutt\r\n\r\n"
                            "Om ingen lagring av ordre/faktura er aktiv kan låsen fjernes manuelt i "
                            "nettsynkronisering-listen";
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\n"
                        "caption frmBuzy [Pause - Avventer lageroperasjoner (ordre/faktura/bestilling)]\n"
                        "msgbox[Advarsel] Save error : " + timeout + "\n"
                        "hide frmBuzy");
    EXPECT_EQ(sheet().lastError(), timeout);
    EXPECT_TRUE(postings.records.isEmpty());
    // The save gives back its own count lock, while the other program's posting lock stays; the
    // lines stay unsaved in the sheet.
    EXPECT_EQ(locks(10002), 0);
    EXPECT_EQ(locks(10001), 1);
    EXPECT_EQ(sheet().lines().RowCount(), 2);
    EXPECT_TRUE(sheet().isDirty());
}

TEST_F(SaveUnderLock, ASaveWaitsItsTurnWhileAnotherRunHoldsTheCountLockAndSaysWhose)
{
    lines(2);
    holdCountLock(1.5);
    ui.clearLog();

    sheet().Save();

    EXPECT_EQ(sheet().lastError(), "");
    // Only the start of the caption is matched; it names the holder by the description it was
    // started with.
    EXPECT_TRUE(ui.log().contains("caption frmBuzy [Venter på «Innlesing av tellefil» til ")) << ui.log().toStdString();
    EXPECT_TRUE(ui.log().contains("caption frmBuzy [Lagrer varetelling]")) << "the caption goes back once it is its turn";
    EXPECT_EQ(postings.records.size(), 2);
    EXPECT_EQ(locks(10002), 0);
    EXPECT_EQ(sheet().lines().RowCount(), 0);
}

TEST_F(SaveUnderLock, CancelWhileWaitingEndsTheSaveWithNothingPostedAndTheLinesKept)
{
    lines(2);
    holdCountLock(60);
    // On every event pass, the last modeless form is cancelled if it is the progress form and it
    // allows cancelling.
    ui.onEventPass([this] {
        auto* progress = qobject_cast<component::frmBuzy*>(ui.lastModeless());
        if (progress && progress->Cancellable())
            progress->Cancel();
    });

    sheet().Save();

    EXPECT_EQ(sheet().lastError(), component::CountLock::CancelledText);
    EXPECT_TRUE(postings.records.isEmpty());
    // A cancelled wait never took the count lock, so the only row is the holder's.
    EXPECT_EQ(locks(10002), 1); // still the other program's
    EXPECT_EQ(sheet().lines().RowCount(), 2);
    EXPECT_TRUE(sheet().isDirty());
}

TEST_F(SaveUnderLock, AWaitForAnotherSaveBeyondTheLimitEndsTheSaveWithTheLockError)
{
    lines(1);
    holdCountLock(60);
    sheet().setLockWaitLimit(300);

    sheet().Save();

    // Waiting for the count lock past the limit fails with the lock error, which names lock 10002
    // and its holder.
    EXPECT_TRUE(sheet().lastError().startsWith("Feil oppstod ved opprettelse av systemlås på varetelling: Systemlås 10002 holdes av"))
        << sheet().lastError().toStdString();
    EXPECT_TRUE(postings.records.isEmpty());
    EXPECT_EQ(locks(10002), 1); // still the other program's
    EXPECT_EQ(sheet().lines().RowCount(), 1);
}

} // namespace
