#include "component/entry/StorageCount.h"

#include "component/sheet/frmCount.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/ScriptedHostObjects.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QTemporaryDir>

namespace {

class StorageCountTest : public fixtures::CompanyTest {
protected:
    StorageCountTest()
    {
        qputenv("STORAGECOUNT_CONFIG_DIR", m_settings.path().toUtf8());
        hostObjects.registerOn(us());
    }
    ~StorageCountTest() override { qunsetenv("STORAGECOUNT_CONFIG_DIR"); }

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
        component::StorageCount entry(ui);
        entry.setUs(&us());
        ASSERT_TRUE(entry.Activate());
        handle = entry.TheForm()->hWnd();
        ui.clearLog();
    }
    EXPECT_EQ(ui.log(), "close frmCount");
    EXPECT_EQ(component::Form::fromHandle(handle), nullptr);
}

} // namespace
