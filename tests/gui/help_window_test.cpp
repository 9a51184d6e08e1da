/*
 * Tests how QtUi::shellExecute and showText treat files when no desktop program is set up for any
 * file type. For each test, the fixture points the XDG variables at an empty temporary folder and
 * unsets XDG_CURRENT_DESKTOP, restoring them afterwards. Its write() puts a file in that folder.
 * HTML pages then open in the program's own help window, other files report no association or not
 * found, and showText displays a log in a text window.
 */
#include "component/common/Ui.h"
#include "gui/QtUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A desktop that names no program for any file: an empty XDG world.
class NoDesktopPrograms : public ::testing::Test {
protected:
    NoDesktopPrograms()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            // qgetenv gives a null array for an unset variable, which the destructor turns back
            // into qunsetenv.
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, m_world.path().toUtf8());
        }
        m_saved.emplace_back("XDG_CURRENT_DESKTOP", qgetenv("XDG_CURRENT_DESKTOP"));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ~NoDesktopPrograms() override
    {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    QString write(const QString& name, const QByteArray& content)
    {
        QFile file(m_world.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The QFile closes when it leaves scope, so the content is flushed before the caller opens
        // the path.
        return file.fileName();
    }

    QTemporaryDir m_world;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    gui::QtUi ui;
};

TEST_F(NoDesktopPrograms, AHelpPageOpensInTheProgramsHelpWindow)
{
    const QString page = write("telling.html", "<html><head><title>Telling</title></head><body>Tell varene.</body></html>");
    EXPECT_EQ(ui.shellExecute("open", page), component::ShellOk);
    QTextBrowser* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow" && w->isVisible())
            window = qobject_cast<QTextBrowser*>(w);
    ASSERT_NE(window, nullptr);
    // The window title adds the page's HTML title.
    EXPECT_EQ(window->windowTitle(), "Hjelp – Telling");
    EXPECT_TRUE(window->toPlainText().contains("Tell varene."));
    window->close();
}

TEST_F(NoDesktopPrograms, AnotherFileIsNotClaimedAsOpened)
{
    EXPECT_EQ(ui.shellExecute("open", write("import.log", "linje 1\n")), component::ShellNoAssociation);
    // A path that does not exist is reported differently from an existing file that has no
    // program.
    EXPECT_EQ(ui.shellExecute("open", m_world.filePath("borte.txt")), component::ShellFileNotFound);
}

TEST_F(NoDesktopPrograms, AnImportLogIsShownInTheProgramsTextWindow)
{
    const QString log = write("Qel_1.txt", QString::fromUtf8("LAGERTELLING LOGG\r\n\r\nLinje nr.3: varenr: 4711\r\n\t\tØ").toUtf8());
    ASSERT_EQ(ui.shellExecute("open", log), component::ShellNoAssociation);
    ui.showText(log, "Importlogg");
    QTextBrowser* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "textWindow" && w->isVisible())
            window = qobject_cast<QTextBrowser*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Importlogg");
    // The CRLF line ends in the file read as plain newlines in the window.
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("Linje nr.3: varenr: 4711\n\t\tØ")))
        << window->toPlainText().toStdString();
    window->close();
    // Gone before the next test's windows take the keyboard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
