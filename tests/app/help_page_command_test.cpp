/*
 * Checks how the helppage command finds its HTML help pages once STORAGECOUNT_HELP_DIR is removed
 * from its environment. It looks in a help folder beside the built program, or, for a program
 * copied into an install prefix's bin folder, in share/storagecount/help under that prefix. It
 * prints the page's path and exits with 0, and an unknown topic falls back to index.html.
 */
#include "tests/app/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// The program's own way to its help pages, without the test's environment
// naming a folder.
QProcessEnvironment withoutHelpFolder()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable removed, the program has to find the pages by its own lookup.
    environment.remove("STORAGECOUNT_HELP_DIR");
    return environment;
}

TEST(HelpPageCommand, TheBuiltProgramFindsThePagesBesideIt)
{
    // STORAGECOUNT_EXE is a compile-time path to the built program.
    const QDir pages(QFileInfo(QStringLiteral(STORAGECOUNT_EXE)).dir().filePath("help"));
    // The unknown topic shows the fallback to index.html.
    for (const auto& [topic, page] : {std::pair{"telling", "telling.html"}, {"finnes_ikke", "index.html"}}) {
        const Outcome shown = apptest::run({"helppage", topic}, withoutHelpFolder());
        EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        EXPECT_EQ(shown.out, pages.filePath(page) + '\n');
        EXPECT_TRUE(QFileInfo::exists(pages.filePath(page))) << page;
    }
}

TEST(HelpPageCommand, AnInstalledProgramFindsThePagesInItsDataFolder)
{
    // The program copied into a prefix of its own, as `cmake --install` lays it out.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    const QString program = prefix.filePath("bin/storagecount");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STORAGECOUNT_EXE), program));
    // Runs the copied program, not the built one.
    const auto helppage = [&program] {
        return apptest::run({"helppage", "finnes_ikke"}, withoutHelpFolder(), 60000, program);
    };

    // Before the folder exists, the run fails with 1 and names the folder it looked in.
    const Outcome missing = helppage();
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("Feil: fant ingen hjelpesider: " + prefix.filePath("share/storagecount/help")))
        << missing.err.toStdString();

    const QDir pages(prefix.filePath("share/storagecount/help"));
    ASSERT_TRUE(pages.mkpath("."));
    // An empty index.html is enough for the lookup to succeed.
    QFile index(pages.filePath("index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    const Outcome found = helppage();
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, pages.filePath("index.html") + '\n');
}

} // namespace
