/*
 * Checks the file helpers and the error report used by the import. Temporary files from
 * cFile::GetTempFile are expected to land in the fixture's folder with the given prefix and
 * extension. Lines written through a cFile come back with CRLF endings and a line position. An
 * ErrorReporter creates its report file on the first error, writes a header and then one line per
 * error, and opens the file through the scripted UI.
 */
#include "component/import/ErrorReporter.h"
#include "component/import/cFile.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using component::cFile;
using component::ErrorReporter;

namespace {

// Files made in a temporary folder of the test's own.
class ImportFiles : public ::testing::Test {
protected:
    // Held for each test's lifetime: the first test expects every GetTempFile path to sit directly
    // in this folder.
    fixtures::TempFolder temp;
};

TEST_F(ImportFiles, ATempFileIsNewOwnedByTheUserAloneAndNamedByPrefixAndExtension)
{
    const QString first = cFile::GetTempFile("Qel_", "txt");
    const QString second = cFile::GetTempFile("Qel_", "txt");
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QDir(temp.path()).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith("Qel_"));
        EXPECT_TRUE(info.fileName().endsWith(".txt"));
        EXPECT_EQ(info.size(), 0);
        // Masks out the owner and user read/write bits, so any other permission left over, such as
        // group or other access, fails the check.
        EXPECT_EQ(QFile(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
    }
    // An empty extension yields a name with no dot at all.
    EXPECT_FALSE(QFileInfo(cFile::GetTempFile("clog", "")).fileName().contains('.'));
}

TEST_F(ImportFiles, LinesWrittenAreReadBackWithTheirPosition)
{
    const QString path = cFile::GetTempFile("Qel_", "txt");
    cFile file;
    // As this test uses the flags, (true, false) creates the file for writing, (false, true)
    // appends and (false, false) reads.
    ASSERT_TRUE(file.Openfile(path, true, false));
    file.WriteLine("første");
    file.WriteLine("");
    file.Closefile();
    ASSERT_TRUE(file.Openfile(path, false, true));
    file.WriteLine("tredje");
    file.Closefile();
    // Every line ends in CRLF, the empty one included, and the append keeps the first two lines.
    EXPECT_EQ(fixtures::readText(path), QString::fromUtf8("første\r\n\r\ntredje\r\n"));
    // 19 bytes: "første" takes 7 bytes because ø takes two, plus CRLF makes 9; the empty line adds
    // 2 (11); "tredje" with CRLF adds 8.
    EXPECT_EQ(cFile::GetFileSize(path), 19); // UTF-8

    ASSERT_TRUE(file.Openfile(path, false, false));
    EXPECT_EQ(file.ReadLine(), QString::fromUtf8("første"));
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.ReadLine(), "tredje");
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.LinePosition(), 3);

    // A failed open leaves an error text and an EOF state, and further reads return an empty
    // string instead of failing.
    EXPECT_FALSE(file.Openfile(temp.filePath("mangler/fil.txt"), false, false));
    EXPECT_FALSE(file.LastError().isEmpty());
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.ReadLine(), "");
}

TEST_F(ImportFiles, TheErrorReportStartsWithItsHeaderAndTakesOneLinePerError)
{
    fixtures::ScriptedUi ui;
    ErrorReporter report(ui);
    // Before any WriteError there is no report file, so showing it logs nothing.
    report.ShowErrorFile(); // nothing yet
    EXPECT_EQ(ui.log(), "");

    report.WriteError("Ukjent vare", 3);
    report.setLineString(" --- Linje: ");
    report.WriteError("Ukjent lager", 7);
    EXPECT_EQ(report.ErrorCount(), 2);
    const QString rule(46, '-');
    // A 46-dash rule, the centred title, another rule and a blank line come first; the default "
    // --- Line number: " applies to the first error, and setLineString changes only the later
    // ones.
    EXPECT_EQ(fixtures::readText(report.ErrorFile()), rule + "\r\n                ERROR REPORT                  \r\n" + rule
                                            + "\r\n\r\nUkjent vare\t --- Line number: 3\r\nUkjent lager\t --- Linje: 7\r\n");
    report.ShowErrorFile();
    EXPECT_EQ(ui.log(), "shell edit " + report.ErrorFile());

    const QString old = report.ErrorFile();
    // ResetObject forgets the file name and count but leaves the old file on disk; the next error
    // starts a new file with a fresh header.
    report.ResetObject();
    EXPECT_EQ(report.ErrorFile(), "");
    EXPECT_EQ(report.ErrorCount(), 0);
    report.WriteError("Ny feil", 1);
    EXPECT_NE(report.ErrorFile(), old);
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_TRUE(fixtures::readText(report.ErrorFile()).endsWith("\r\n\r\nNy feil\t --- Linje: 1\r\n"));
}

} // namespace
