/*
 * Tests the help components. qhelpMe maps a topic to a page in a help folder, ShowHelp opens that
 * page through the help library registered on a session, and docViewer opens files through the
 * shell and reports failures in a message box. SetUp writes three stub pages into a temporary
 * folder, and every effect is read from the ScriptedUi log.
 */
#include "component/common/Help.h"
#include "host/db/Database.h"
#include "host/db/Schema.h"
#include "host/session/Session.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using component::docViewer;
using component::qhelpMe;

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* page : {"index.html", "telling.html", "lesinn.html"}) {
            QFile file(QDir(folder.path()).filePath(page));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
    }
    QString page(const char* name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    fixtures::ScriptedUi ui;
};

TEST_F(HelpTest, TopicsFindTheirPageOrTheIndex)
{
    qhelpMe help(ui, folder.path());
    // Case and extension are ignored, and a leading path and a #anchor are dropped. An empty
    // topic, or one naming no page in the folder, gives index.html; so do a topic reaching outside
    // the folder and one with a space.
    const struct {
        const char* topic;
        const char* page;
    } cases[] = {
        {"telling", "telling.html"},
        {"Telling.htm", "telling.html"},
        {"hjelp\\lesinn.html#kolonner", "lesinn.html"},
        {"", "index.html"},
        {"finnes_ikke", "index.html"},
        {"../../etc/passwd", "index.html"},
        {"tel ling", "index.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help.pageFor(c.topic), page(c.page)) << c.topic;
}

TEST_F(HelpTest, ShowHelpOpensThePageThroughTheSessionsLibrary)
{
    auto database = host::db::openDatabase(":memory:");
    host::db::createSchema(*database);
    host::Session session(std::move(database));
    // Without the library nothing happens and nothing is said.
    component::ShowHelp("telling", &session, 0);
    component::ShowHelp("telling", nullptr, 0);
    EXPECT_EQ(ui.log(), "");

    // Once the library is registered, an empty topic opens the index page.
    component::registerHelpLibrary(session, ui, folder.path());
    component::ShowHelp("telling", &session, 0);
    component::ShowHelp("", &session, 0);
    EXPECT_EQ(ui.log(), "shell open " + page("telling.html") + "\nshell open " + page("index.html"));
}

TEST_F(HelpTest, DocViewerTellsTheShellsErrorCodeAndWhereTheFileIs)
{
    docViewer viewer(ui);
    EXPECT_TRUE(viewer.ShellApp(page("telling.html"), "open"));
    EXPECT_TRUE(viewer.IsRunning());

    docViewer missing(ui);
    EXPECT_FALSE(missing.ShellApp(page("borte.txt"), "open"));
    // The missing file gave error 2. The next shell call is answered with ShellNoAssociation,
    // which the message box shows as error 31, followed by the file's path.
    ui.shellAnswer(component::ShellNoAssociation);
    EXPECT_FALSE(missing.ShellApp(page("index.html"), "open"));
    // After its calls failed, the viewer does not report itself as running.
    EXPECT_FALSE(missing.IsRunning());

    EXPECT_EQ(ui.log(), "shell open " + page("telling.html") + "\n" +
                            "shell open " + page("borte.txt") + "\nmsgbox[] Error: 2\r\n" + page("borte.txt") + "\n" +
                            "shell open " + page("index.html") + "\nmsgbox[] Error: 31\r\n" + page("index.html"));
}

} // namespace
