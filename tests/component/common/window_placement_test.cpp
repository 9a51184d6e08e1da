/*
 * Tests SaveWindowPlacement and LoadWindowPlacement, which write a form's left, top, width and
 * height through SettingsStore under the "wsize" section keyed by application name, and read them
 * back. The fixture points STORAGECOUNT_CONFIG_DIR at a temporary directory so each test starts
 * with an empty store, and restores or unsets the old value when done. stored() reads one value
 * back, giving "(none)" when it is absent.
 */
#include "component/common/Form.h"
#include "component/common/WindowPlacement.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using component::Form;

class WindowPlacement : public ::testing::Test {
protected:
    // m_old keeps the previous value before it is overwritten; m_dir is declared before m_old, so
    // its path exists when the body runs.
    WindowPlacement() : m_old(qgetenv("STORAGECOUNT_CONFIG_DIR")) { qputenv("STORAGECOUNT_CONFIG_DIR", m_dir.path().toUtf8()); }
    ~WindowPlacement() override
    {
        if (m_old.isEmpty())
            qunsetenv("STORAGECOUNT_CONFIG_DIR");
        else
            qputenv("STORAGECOUNT_CONFIG_DIR", m_old);
    }
    QString stored(const QString& app, const QString& key)
    {
        return host::settings::SettingsStore().read(app, "wsize", key, "(none)");
    }

    fixtures::ScriptedUi ui;
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The numbers given to move and resize are stored unchanged, and loading overwrites the size set
// on the second form.
TEST_F(WindowPlacement, APlacementIsStoredInTwipsAndRestored)
{
    Form window("frmCount", ui);
    window.move(1200, 900);
    window.resize(15000, 8000);
    component::SaveWindowPlacement(window, "frmCount_StorageCount");
    EXPECT_EQ(stored("frmCount_StorageCount", "left"), "1200");
    EXPECT_EQ(stored("frmCount_StorageCount", "top"), "900");
    EXPECT_EQ(stored("frmCount_StorageCount", "width"), "15000");
    EXPECT_EQ(stored("frmCount_StorageCount", "height"), "8000");

    Form next("frmCount", ui);
    next.resize(17340, 7440);
    component::LoadWindowPlacement(next, "frmCount_StorageCount");
    EXPECT_EQ(QList<int>({next.Left(), next.Top(), next.Width(), next.Height()}), QList<int>({1200, 900, 15000, 8000}));
}

// The minimised save writes nothing, so the earlier 15000 by 8000 remains.
TEST_F(WindowPlacement, AMinimisedWindowStoresNothing)
{
    Form window("frmCount", ui);
    window.resize(15000, 8000);
    component::SaveWindowPlacement(window, "frmCount_StorageCount");
    window.resize(300, 200);
    window.setWindowState(Form::WindowState::Minimized);
    component::SaveWindowPlacement(window, "frmCount_StorageCount");
    EXPECT_EQ(stored("frmCount_StorageCount", "width"), "15000");
    EXPECT_EQ(stored("frmCount_StorageCount", "height"), "8000");
}

// "bred" is no number, so the width stays 17340; "7000.6" rounds to 7001; left and top were never
// stored and stay 10 and 20.
TEST_F(WindowPlacement, NothingStoredOrNoNumberKeepsTheWindowsOwnValues)
{
    host::settings::SettingsStore().write("frmCount_StorageCount", "wsize", "width", "bred");
    host::settings::SettingsStore().write("frmCount_StorageCount", "wsize", "height", "7000.6");
    Form window("frmCount", ui);
    window.move(10, 20);
    window.resize(17340, 7440);
    component::LoadWindowPlacement(window, "frmCount_StorageCount");
    EXPECT_EQ(QList<int>({window.Left(), window.Top(), window.Width(), window.Height()}), QList<int>({10, 20, 17340, 7001}));
}

// An empty application name stores under "StorageCount".
TEST_F(WindowPlacement, AnEmptyApplicationNameIsTheComponentsOwn)
{
    Form window("frmCount", ui);
    window.resize(5000, 4000);
    component::SaveWindowPlacement(window, "");
    EXPECT_EQ(stored("StorageCount", "width"), "5000");
}

} // namespace
