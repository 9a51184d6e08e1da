/*
 * Tests the live intake of counts and the "mobiltelling" command that runs it. LiveIntake gets a
 * settle period and an import callback. landed() records when a count arrived, and tick() runs the
 * import and returns true only once the settle period has passed and no run is under way. The
 * fixture sets the settle time to zero, stores port 0 and registers a scripted window under
 * FloorWindow's ProgId. The command then hands its live server and intake to a test lambda instead
 * of showing a window.
 */
#include "component/floor/FloorServer.h"
#include "component/floor/FloorWindow.h"
#include "component/floor/LiveIntake.h"
#include "component/sheet/frmCount.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/TerminalSettings.h"
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/FloorClient.h"
#include "tests/fixtures/TerminalDropFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using component::floor::FloorServer;
using component::floor::LiveIntake;

// The settle period is 5 s and the count lands at t0. A tick 5 s later is still settling, and at 6
// s it runs. During that run a second count lands at t0+6, and a tick at t0+20 returns false
// because a run is in progress. The tick at t0+12, 6 s after that landing, takes the second count.
TEST(LiveIntake, TakesCountsInOnceTheyHaveSettledAndNeverInsideARun)
{
    const QDateTime t0(QDate(2024, 5, 6), QTime(14, 0));
    int runs = 0;
    // Called from inside the import callback, so the test can act while a run is in progress.
    std::function<void()> inside;
    LiveIntake intake(5, [&] {
        ++runs;
        if (inside)
            inside();
    });
    EXPECT_FALSE(intake.tick(t0.addSecs(60))) << "nothing landed";
    intake.landed(t0);
    EXPECT_FALSE(intake.tick(t0.addSecs(5))) << "still settling";
    inside = [&] {
        intake.landed(t0.addSecs(6));
        EXPECT_FALSE(intake.tick(t0.addSecs(20))) << "a tick inside the import";
    };
    EXPECT_TRUE(intake.tick(t0.addSecs(6)));
    inside = nullptr;
    EXPECT_TRUE(intake.tick(t0.addSecs(12))) << "what landed during the run";
    EXPECT_FALSE(intake.tick(t0.addSecs(30)));
    // One run for each tick that returned true; the nested tick started none.
    EXPECT_EQ(runs, 2);
}

// The window, played by the test: while it is "open", a phone sends a count
// over TLS and the intake takes it into the sheet.
class ScriptedFloorWindow : public component::floor::FloorWindow {
public:
    explicit ScriptedFloorWindow(std::function<void(FloorServer&, LiveIntake&)> open) : m_open(std::move(open)) {}
    // Runs the lambda at once, inside the command, while the server is listening.
    void Show(FloorServer& server, LiveIntake& intake) override { m_open(server, intake); }

private:
    std::function<void(FloorServer&, LiveIntake&)> m_open;
};

class FloorCommand : public fixtures::CountSheetTest {
protected:
    FloorCommand()
    {
        open();
        host::settings::SettingsStore store;
        host::terminal::TerminalSettings terminal = host::terminal::TerminalSettings::load(store);
        // A zero settle time lets a tick right after the post start the import.
        terminal.settleSeconds = 0;
        terminal.save(store);
        store.write("Mobiltelling", "Server", "Port", "0"); // a free one
    }
    void window(std::function<void(FloorServer&, LiveIntake&)> open)
    {
        // The command gets its window from this registration, so the lambda stands in for the
        // window.
        us().registerObject(component::floor::FloorWindow::ProgId,
                            [open] { return std::make_unique<ScriptedFloorWindow>(open); });
    }
    fixtures::TerminalDropFolder drop;
};

TEST_F(FloorCommand, ACountSentWhileTheWindowIsOpenLandsInTheSheet)
{
    bool shown = false;
    window([&](FloorServer& server, LiveIntake& intake) {
        shown = true;
        EXPECT_TRUE(server.url().startsWith("https://"));
        const QString certificate = QDir(host::settings::SettingsStore().root()).filePath("mobiltelling/server.crt");
        fixtures::FloorClient phone(QStringLiteral("https://127.0.0.1:%1").arg(server.port()),
                                    QSslCertificate::fromPath(certificate));
        QString name;
        // The paired device's token is what the client sends with its post.
        phone.token = server.api().devices().pair("Skanner", "tester", us().clock().now(), name);
        const QJsonObject count{{"id", "c-1"}, {"item", "1001"}, {"storage", 1}, {"location", 1},
                                {"count", 3},  {"unit", ""},     {"counted_at", "2024-05-06T14:00:00Z"}};
        const fixtures::Answer sent =
            phone.post("/api/counts", QJsonDocument(QJsonObject{{"counts", QJsonArray{count}}}).toJson());
        ASSERT_EQ(sent.json()["accepted"].toArray().size(), 1) << sent.body.toStdString();
        // Two seconds ahead of now is past the zero settle time, so this tick imports the posted
        // count.
        EXPECT_TRUE(intake.tick(QDateTime::currentDateTime().addSecs(2)));
    });
    sheet().p_ExecuteCommand({QStringLiteral("mobiltelling"), 0});
    ASSERT_TRUE(shown) << ui.log().toStdString();
    ASSERT_EQ(lines().RowCount(), 1) << ui.log().toStdString();
    EXPECT_EQ(lines().cell(1, cols().ident), "1001");
    EXPECT_EQ(lines().cell(1, cols().location), "A-01");
    // The dropped file has left the waiting area and is archived exactly once.
    EXPECT_EQ(drop.waiting(), QStringList());
    EXPECT_EQ(drop.archived().size(), 1);
}

TEST_F(FloorCommand, WithoutADropFolderTheCommandSaysSo)
{
    host::settings::SettingsStore store;
    host::terminal::TerminalSettings terminal = host::terminal::TerminalSettings::load(store);
    terminal.folder.clear();
    terminal.save(store);
    // Fails the test if the command opens the window although no folder is set.
    window([](FloorServer&, LiveIntake&) { ADD_FAILURE() << "no window without a folder"; });
    sheet().p_ExecuteCommand({QStringLiteral("mobiltelling"), 0});
    EXPECT_TRUE(ui.log().contains("Ingen mappe for håndterminalen")) << ui.log().toStdString();
}

} // namespace
