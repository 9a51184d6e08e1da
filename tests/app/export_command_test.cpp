/*
 * Checks `storagecount export`, which writes the stored count sheet to an .xlsx workbook and
 * prints the workbook's path. storeSheet plants a sheet the way an interrupted save would leave
 * it, in the test's own settings folder for the company's user. The program reads the sheet from
 * there, and readWorkbook opens the result so single cells and whole rows can be compared. The
 * second test covers the refusals: an empty sheet, an existing target file and a missing --out.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/WorkbookContents.h"
#include "tests/fixtures/StoredSheet.h"

#include "host/settings/SettingsStore.h"
#include "host/text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// `storagecount export` on the small company, with the user's settings
// (and so the stored sheet) in a folder of the test's own.
class ExportCommand : public ::testing::Test {
protected:
    // The sheet an interrupted save left: one line per row, cells by data
    // column of the built-in columns (position id, item, name, storage id and
    // name, location id and name, in, out, reserved, amount, count, differ).
    void storeSheet(const QList<QStringList>& rows)
    {
        host::text::TextTable table;
        // TextTable is addressed one-based with the column first, so rows[0][0] lands at column 1,
        // row 1.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                table.SetTextArray(c + 1, r + 1, rows[r][c]);
        fixtures::storeSheetText(company.us(), table.Text(), m_settings.path());
    }
    QString out(const QString& name) const { return m_files.filePath(name); }

    fixtures::Company company;
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    apptest::Program storagecount{company.path(), m_settings.path()};
};

TEST_F(ExportCommand, WritesTheStoredSheetAndPrintsThePath)
{
    // Book stock is in minus out, with reserved left aside: 124 - 52 = 72 for the first row and 24
    // - 30 = -6 for the second. The differences are count minus stock: 70 - 72 = -2 and 0 - (-6) =
    // 6.
    storeSheet({{"1", "1001", "Kaffe filtermalt 250 g", "1", "Hovedlager", "1", "A-01", "124", "52", "5", "", "70", "-2"},
                {"3", "1002", "Te", "1", "Hovedlager", "2", "A-02", "24", "30", "0", "", "0", "6"}});

    // --user changes the name that appears in the title cell checked below.
    const Outcome run = storagecount({"export", "--out", out("telling.xlsx"), "--user", "annen"});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    // Standard output holds only the native-separator path and a newline, so a caller can capture
    // it directly.
    EXPECT_EQ(run.out, QDir::toNativeSeparators(out("telling.xlsx")) + "\n");
    const auto book = fixtures::readWorkbook(out("telling.xlsx"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->at(1, 1).value, "Lagertelling (Bruker: annen) Testfirma AS");
    EXPECT_EQ(book->at(2, 1).value, "2 Linje(r)");
    EXPECT_EQ(book->row(4), QStringList({"Vareident", "Varenavn", "Lager", "Lokasjon", "Antall på lager", "Telling",
                                         "Differanse"}));
    // The exported row drops the ids, the in, out and reserved values and the empty cell, and
    // shows the computed stock of 72.
    EXPECT_EQ(book->row(5), QStringList({"1001", "Kaffe filtermalt 250 g", "Hovedlager", "A-01", "72", "70", "-2"}));
    EXPECT_EQ(book->row(6), QStringList({"1002", "Te", "Hovedlager", "A-02", "-6", "0", "6"}));
    // The cell at row 6, column 5 holds the negative stock of -6 and carries its own font colour.
    EXPECT_EQ(book->at(6, 5).color, "FFFF0000");
}

TEST_F(ExportCommand, RefusesWithOneLineAndLeavesFilesAlone)
{
    // A file with known contents, to prove that a refused export leaves it untouched.
    QFile existing(out("finnes.xlsx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();

    // With an empty sheet the run fails with 1 and no workbook is created.
    storeSheet({});
    const Outcome empty = storagecount({"export", "--out", out("tom.xlsx")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "Feil: Tellearket har ingen linjer; ingen arbeidsbok skrevet\n");
    EXPECT_FALSE(QFile::exists(out("tom.xlsx")));

    storeSheet({{"1", "1001", "Kaffe", "1", "Hovedlager", "1", "A-01", "124", "52", "5", "", "70", "-2"}});
    // An existing target is a usage error (2), and the check below reads the original bytes back.
    const Outcome taken = storagecount({"export", "--out", out("finnes.xlsx")});
    EXPECT_EQ(taken.exitCode, 2);
    EXPECT_TRUE(taken.err.startsWith("Feil: " + QDir::toNativeSeparators(out("finnes.xlsx")) + " finnes allerede"))
        << taken.err.toStdString();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "keep");

    // Without --out the run is refused with a one-line hint to the command's help.
    const Outcome usage = storagecount({"export"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "Feil: mangler --out FIL (storagecount export --help viser valgene)\n");
}

} // namespace
