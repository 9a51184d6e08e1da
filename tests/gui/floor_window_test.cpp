/*
 * Tests the floor-server dialog against a live server that listens on localhost, on a port of the
 * system's choosing, over plain HTTP, and drops files into a temporary folder. One device is
 * paired directly through the server's API before the dialog opens. The dialog must show the
 * current pairing code in one of its labels and list the device with "0" in its fourth column.
 * Revoking the device through the dialog's button must empty both the server's device list and the
 * table.
 */
#include "component/floor/FloorServer.h"
#include "gui/QtFloorWindow.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/TestFolders.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The window over a running server: the code to pair with, the paired
// devices and what each sent, and revoking one.
class FloorWindow : public fixtures::CompanyTest {
protected:
    FloorWindow()
    {
        options.address = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free port, so parallel test runs do not collide.
        options.port = 0;
        options.plainHttp = true;
        options.folder = drop.path();
        options.user = QStringLiteral("tester");
    }
    fixtures::SettingsFolder settings;
    host::settings::SettingsStore store;
    QTemporaryDir drop;
    component::floor::FloorServerOptions options;
};

TEST_F(FloorWindow, ShowsTheCodeAndTheDevicesAndRevokesOne)
{
    component::floor::FloorServer server(us(), store, options);
    QString name;
    server.api().devices().pair("Skanner 1", "tester", us().clock().now(), name);
    gui::FloorDialog dialog(server, nullptr, nullptr);
    bool codeShown = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        codeShown = codeShown || label->text().contains(server.api().pairing().code());
    EXPECT_TRUE(codeShown);
    auto* devices = dialog.findChild<QTableWidget*>();
    ASSERT_EQ(devices->rowCount(), 1);
    EXPECT_EQ(devices->item(0, 0)->text(), "Skanner 1");
    EXPECT_EQ(devices->item(0, 3)->text(), "0");
    devices->setCurrentCell(0, 0);
    // The button is found by its exact text, including the mnemonic ampersand, and acts on the row
    // made current just above.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "&Tilbakekall enheten")
            button->click();
    EXPECT_TRUE(server.api().devices().list().isEmpty());
    EXPECT_EQ(devices->rowCount(), 0);
}

} // namespace
