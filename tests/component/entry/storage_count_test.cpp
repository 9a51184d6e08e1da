/*
 * Tests StorageCount, the entry that opens the frmCount sheet. Without a session it opens nothing.
 * Activate shows a fresh modeless sheet each time and closes the previous one, ActivateforDx loads
 * the sheet hidden and returns its handle, and destroying the entry closes the sheet. A sheet
 * whose save question is cancelled is kept instead of being replaced, and its lines are stored
 * when the entry is released.
 */
#include "component/entry/StorageCount.h"

#include "component/sheet/frmCount.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/ScriptedHostObjects.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/StoredSheet.h"

#include <QTemporaryDir>

namespace {

class StorageCountTest : public fixtures::CompanyTest {
protected:
    StorageCountTest()
    {
        // Both directories point at a temporary folder, so the settings and data the entry writes
        // stay inside the test.
        qputenv("STORAGECOUNT_CONFIG_DIR", m_settings.path().toUtf8());
        qputenv("STORAGECOUNT_DATA_DIR", m_settings.path().toUtf8());
        // The scripted host objects log the icon and info calls the entry makes.
        hostObjects.registerOn(us());
    }
    ~StorageCountTest() override
    {
        qunsetenv("STORAGECOUNT_CONFIG_DIR");
        qunsetenv("STORAGECOUNT_DATA_DIR");
    }

    // A line typed on the entry's sheet, not saved.
    static void typeALine(component::frmCount& sheet)
    {
        // Row 1 gets item 1001 with a count of 5, and setDirty makes closing the sheet ask the
        // save question.
        sheet.lines().setCell(1, sheet.lines().col().ident, "1001");
        sheet.lines().setCell(1, sheet.lines().col().count, "5");
        sheet.setDirty(true);
    }
    void answerSaveQuestion(component::MsgAnswer answer)
    {
        // Scripts the answer to the next save question.
        ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", answer);
    }

    QTemporaryDir m_settings;
    fixtures::ScriptedUi ui;
    fixtures::ScriptedHostObjects hostObjects;
};

TEST_F(StorageCountTest, WithoutASessionThereIsNoWindow)
{
    component::StorageCount entry(ui);
    EXPECT_FALSE(entry.Activate());
    EXPECT_EQ(entry.m_error, "No connection");
    EXPECT_EQ(entry.TheForm(), nullptr);
    // ActivateforDx reports failure as handle 0.
    EXPECT_EQ(entry.ActivateforDx(), 0);
    EXPECT_EQ(ui.log(), "");
}

TEST_F(StorageCountTest, ActivateShowsTheSheetAndTellsAboutPackages)
{
    component::StorageCount entry(ui);
    entry.setUs(&us());
    EXPECT_TRUE(entry.Activate());
    ASSERT_NE(entry.TheForm(), nullptr);
    EXPECT_TRUE(entry.TheForm()->Visible());
    EXPECT_EQ(ui.log(), "modeless frmCount [Lagertelling (Bruker: tester)]");
    // The package information is announced only while the company has packages, as the next test
    // shows.
    EXPECT_EQ(hostObjects.log(), "icon QEL\ninfo StorageCount_Packages");
}

TEST_F(StorageCountTest, WithoutPackagesNothingIsTold)
{
    company.execute("delete from c..VarePakning");
    component::StorageCount entry(ui);
    entry.setUs(&us());
    EXPECT_TRUE(entry.Activate());
    EXPECT_EQ(hostObjects.log(), "icon QEL");
}

TEST_F(StorageCountTest, EveryActivateStartsAFreshSheet)
{
    component::StorageCount entry(ui);
    entry.setUs(&us());
    ASSERT_TRUE(entry.Activate());
    const component::frmCount* first = entry.TheForm();
    const int firstHandle = first->hWnd();
    ui.clearLog();
    ASSERT_TRUE(entry.Activate());
    // The second Activate closes the first sheet before opening the new one, and the old handle no
    // longer resolves to a form.
    EXPECT_EQ(ui.log(), "close frmCount\nmodeless frmCount [Lagertelling (Bruker: tester)]");
    EXPECT_NE(entry.TheForm()->hWnd(), firstHandle);
    EXPECT_EQ(component::Form::fromHandle(firstHandle), nullptr) << "the first sheet is gone";
}

TEST_F(StorageCountTest, EmbeddedTheSheetIsLoadedButNotShown)
{
    component::StorageCount entry(ui);
    entry.setUs(&us());
    const qint32 handle = entry.ActivateforDx();
    ASSERT_NE(handle, 0);
    EXPECT_EQ(component::Form::fromHandle(handle), entry.TheForm());
    EXPECT_FALSE(entry.TheForm()->Visible());
    EXPECT_TRUE(entry.TheForm()->isLoaded());
    EXPECT_EQ(ui.log(), "");
    EXPECT_EQ(hostObjects.log(), "icon QEL") << "no package information in embedded use";
}

TEST_F(StorageCountTest, ReleaseUnloadsTheSheet)
{
    int handle = 0;
    {
        // Ending this scope destroys the entry, and its destructor closes the sheet.
        component::StorageCount entry(ui);
        entry.setUs(&us());
        ASSERT_TRUE(entry.Activate());
        handle = entry.TheForm()->hWnd();
        ui.clearLog();
    }
    EXPECT_EQ(ui.log(), "close frmCount");
    EXPECT_EQ(component::Form::fromHandle(handle), nullptr);
}

TEST_F(StorageCountTest, ASheetWhoseUserCancelsStaysAliveWithItsLinesAndIsStoredAtRelease)
{
    for (const bool embedded : {false, true}) {
        {
            component::StorageCount entry(ui);
            entry.setUs(&us());
            // The same checks run for the shown path and for the embedded path.
            ASSERT_TRUE(embedded ? entry.ActivateforDx() != 0 : entry.Activate());
            component::frmCount* first = entry.TheForm();
            const int handle = first->hWnd();
            typeALine(*first);
            answerSaveQuestion(component::MsgAnswer::Cancel);
            // Cancelling the save question keeps the first sheet, so the entry hands back that
            // sheet with its typed line.
            ASSERT_TRUE(embedded ? entry.ActivateforDx() != 0 : entry.Activate());
            ASSERT_EQ(component::Form::fromHandle(handle), first) << "embedded " << embedded;
            EXPECT_EQ(first->lines().cell(1, first->lines().col().ident), "1001");
            // Released: the first sheet is asked once more and still refuses.
            answerSaveQuestion(component::MsgAnswer::Cancel);
        }
        // Reading and then clearing the stored sheet text keeps the second iteration from seeing
        // the first one's lines.
        const QString text = fixtures::storedSheetText(us());
        EXPECT_TRUE(text.contains("1001")) << "embedded " << embedded << ": the lines wait for the next sheet";
        fixtures::storeSheetText(us(), QString());
        ui.clearLog();
    }
}

TEST_F(StorageCountTest, ClosingWithNoAsksOnceAndPostsNothing)
{
    {
        component::StorageCount entry(ui);
        entry.setUs(&us());
        ASSERT_TRUE(entry.Activate());
        typeALine(*entry.TheForm());
        answerSaveQuestion(component::MsgAnswer::No);
        // The No answer lets the sheet close without saving, and releasing the entry must not ask
        // again.
        entry.TheForm()->QueryClose();
        EXPECT_TRUE(entry.TheForm()->IsClosed());
    }
    // The script holds no second answer: a second question would fail here.
    EXPECT_EQ(ui.log().count("msgbox"), 1) << ui.log().toStdString();
}

} // namespace
