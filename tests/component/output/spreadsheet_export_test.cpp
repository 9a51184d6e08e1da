/*
 * Checks the workbook export of the count sheet. The "export" command writes a new .xlsx into the
 * folder named by STORAGECOUNT_EXPORT_DIR while a busy form shows, then asks the shell to open the
 * file. Each test reads the file back with readWorkbook and checks the title, status, column
 * titles, one row per line, formats, colours and widths. Other cases cover an empty sheet, a past
 * count date, reserved stock, the shown unit, date and whole-number columns, numbered names that
 * never overwrite, a missing program, an unwritable folder, a failure mid-fill, a LibreOffice
 * round trip and blind mode.
 */
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/WorkbookContents.h"

#include "component/output/BlindCount.h"
#include "component/output/Workbook.h"
#include "component/output/cExcel.h"
#include "host/db/DemoLayoutText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using fixtures::WorkbookCell;
using fixtures::WorkbookContents;

// ARGB colours expected on quantity cells: red below zero, blue otherwise.
const QString Red = "FFFF0000";
const QString Blue = "FF0000FF";
// Expected number format of quantity columns and cells: thousands separator and two decimals.
const QString Grouped = "#,##0.00";

// Formats a whole number of units as amount text, the form the count cells hold.
QString units(qint64 n) { return host::Amount::fromUnits(n).toString(); }

// The count sheet with its exports going to a folder of the test's own.
class SpreadsheetExport : public fixtures::CountSheetTest {
protected:
    // Points the export at the test's own folder before any open(); the destructor clears it so
    // the variable does not leak into later tests.
    SpreadsheetExport() { qputenv("STORAGECOUNT_EXPORT_DIR", m_exports.path().toUtf8()); }
    ~SpreadsheetExport() override { qunsetenv("STORAGECOUNT_EXPORT_DIR"); }

    // A counted line as line entry leaves it: names, ids, figures, count.
    void line(int row, const QString& item, const QString& name, int storage, const QString& storageName,
              int location, const QString& locationName, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, item},
                      {c.itemname, name},
                      {c.storage_id, QString::number(storage)},
                      {c.storage, storageName},
                      {c.location_id, QString::number(location)},
                      {c.location, locationName},
                      {c.count, count}});
        sheet().p_FillStockFigures(row, true);
    }
    // Three lines with books 72, 7 and -6.
    void threeLines()
    {
        line(1, "1001", "Kaffe filtermalt 250 g", 1, "Hovedlager", 1, "A-01", units(70));
        line(2, "1001", "Kaffe filtermalt 250 g", 2, "Butikk", 4, "K-01", units(7));
        line(3, "1002", "Te", 1, "Hovedlager", 2, "A-02", units(0));
        // Sets the line count that the export copies into A2, "3 Linje(r)" here.
        sheet().p_ShowLineCount();
    }

    // Only .xlsx files, sorted by name, so numbered copies compare in a fixed order.
    QStringList exported() const { return QDir(m_exports.path()).entryList({"*.xlsx"}, QDir::Files, QDir::Name); }
    QString exportPath(const QString& name) const { return QDir(m_exports.path()).filePath(name); }
    // The one workbook the export wrote, read back.
    WorkbookContents onlyWorkbook()
    {
        const QStringList files = exported();
        // Anything other than exactly one workbook fails the test and returns empty contents, so
        // the checks that follow fail rather than read a wrong file.
        if (files.size() != 1) {
            ADD_FAILURE() << "workbooks: " << files.join(", ").toStdString();
            return {};
        }
        // A workbook that cannot be read yields empty contents as well.
        return fixtures::readWorkbook(exportPath(files.first())).value_or(WorkbookContents{});
    }
    // Runs the export through the sheet's command dispatch with the "export" command.
    void exportSheet() { sheet().p_ExecuteCommand(host::ui::CommandControl{QStringLiteral("export")}); }

    // Removed together with its workbooks when the fixture ends.
    QTemporaryDir m_exports;
};

TEST_F(SpreadsheetExport, TitleStatusColumnTitlesAndOneRowPerLineWithTheirFormats)
{
    open();
    threeLines();
    ui.clearLog();

    exportSheet();

    const QStringList files = exported();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("Telling Testfirma AS ")) << files.first().toStdString();
    // The busy form shows modeless, hides, and then the shell opens the file; no message box comes
    // in between.
    EXPECT_EQ(ui.log(), "modeless frmBuzy [.....]\nhide frmBuzy\nshell open " + exportPath(files.first()));
    EXPECT_FALSE(ui.busy());

    const WorkbookContents book = onlyWorkbook();
    const WorkbookCell title = book.at(1, 1);
    // A1 holds the caption followed by the company, bold at 14 points.
    EXPECT_EQ(title.value, sheet().Caption() + " Testfirma AS");
    EXPECT_TRUE(sheet().Caption().startsWith("Lagertelling"));
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.size, 14);
    const WorkbookCell status = book.at(2, 1);
    EXPECT_EQ(status.value, "3 Linje(r)");
    EXPECT_TRUE(status.bold && status.italic);
    // Row 3 is left blank; titles sit on row 4 and the lines start at row 5.
    EXPECT_EQ(book.row(3), QStringList());

    EXPECT_EQ(book.row(4), QStringList({"Vareident", "Varenavn", "Lager", "Lokasjon", "Antall på lager", "Telling",
                                        "Differanse"}));
    for (int c = 1; c <= 7; ++c)
        EXPECT_TRUE(book.at(4, c).bold) << c;

    // Books 72, 7 and -6 at the count moment (today: in less out).
    EXPECT_EQ(book.row(5), QStringList({"1001", "Kaffe filtermalt 250 g", "Hovedlager", "A-01", "72", "70", "-2"}));
    EXPECT_EQ(book.row(6), QStringList({"1001", "Kaffe filtermalt 250 g", "Butikk", "K-01", "7", "7", "0"}));
    EXPECT_EQ(book.row(7), QStringList({"1002", "Te", "Hovedlager", "A-02", "-6", "0", "6"}));
    EXPECT_EQ(book.lastRow(), 7);

    // Text columns as text, quantities as numbers: red below 0, blue otherwise.
    for (int c = 1; c <= 4; ++c) {
        // Columns 1 to 4 carry the text format "@" both on the column and on the cell, with no
        // colour.
        EXPECT_EQ(book.columnFormats.value(c), "@") << c;
        EXPECT_TRUE(book.at(5, c).isText) << c;
        EXPECT_EQ(book.at(5, c).numberFormat, "@") << c;
        EXPECT_EQ(book.at(5, c).color, "") << c;
    }
    struct Case {
        int row, col;
        QString color;
    } cases[] = {{5, 5, Blue}, {5, 6, Blue}, {5, 7, Red}, {6, 7, Blue}, {7, 5, Red}, {7, 6, Blue}, {7, 7, Blue}};
    for (const Case& k : cases) {
        const WorkbookCell cell = book.at(k.row, k.col);
        EXPECT_FALSE(cell.isText) << k.row << "," << k.col;
        EXPECT_EQ(cell.numberFormat, Grouped) << k.row << "," << k.col;
        EXPECT_EQ(cell.color, k.color) << k.row << "," << k.col;
    }
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(book.columnFormats.value(c), Grouped) << c;

    // Widths follow the contents: the item names are the widest; the title
    // in A1 spills over and widens nothing.
    EXPECT_GE(book.widths.value(2), QString("Kaffe filtermalt 250 g").size());
    EXPECT_GT(book.widths.value(2), book.widths.value(3));
    EXPECT_GE(book.widths.value(1), QString("Vareident").size());
    // The title is longer than column A, yet column A stays narrower than it.
    EXPECT_LT(book.widths.value(1), title.value.size());
    EXPECT_GE(book.widths.value(5), QString("Antall på lager").size());
}

TEST_F(SpreadsheetExport, AnEmptySheetWritesNothingAndOpensNothing)
{
    open();
    ui.clearLog();

    exportSheet();

    // Without lines no file is written and neither the busy form nor the shell appears.
    EXPECT_EQ(exported(), QStringList());
    EXPECT_EQ(ui.log(), "");
}

TEST_F(SpreadsheetExport, APastCountDateGivesTheBooksOfThatMoment)
{
    open();
    // Firing the lost-focus handler applies the new date, so the books are taken at 01.03.2024.
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    line(1, "1001", "Kaffe filtermalt 250 g", 1, "Hovedlager", 1, "A-01", units(60)); // the books held 70 then

    exportSheet();

    const WorkbookContents book = onlyWorkbook();
    // Columns 5 to 7: books 70, count 60 and difference 60 - 70 = -10.
    EXPECT_EQ(book.row(5).mid(4), QStringList({"70", "60", "-10"}));
    // The file name ends with the count date in year-month-day form.
    EXPECT_TRUE(exported().first().endsWith(" 2024-03-01.xlsx")) << exported().first().toStdString();
}

TEST_F(SpreadsheetExport, WithReservedShownTheBooksCarryTheReservedAsTheGridShowsThem)
{
    open();
    threeLines();
    sheet().chkShowReserved.setValue(true);

    exportSheet();

    const WorkbookContents book = onlyWorkbook();
    const WorkbookCell amount = book.at(5, 5);
    // With reserved shown, the books cell is the grid's "books / (reserved)" text, stored as text
    // but still coloured by the book figure: 72 is blue and -6 red.
    EXPECT_EQ(amount.value, units(72) + " / (" + units(5) + ")");
    EXPECT_TRUE(amount.isText);
    EXPECT_EQ(amount.color, Blue);
    EXPECT_EQ(book.at(7, 5).value, units(-6) + " / (" + units(0) + ")");
    EXPECT_EQ(book.at(7, 5).color, Red);
}

// The workbook shows what the sheet shows: the line's unit, or the base unit
// while the sheet shows base units.
TEST_F(SpreadsheetExport, QuantitiesGoInTheUnitTheSheetShows)
{
    // With a factor of 12, a count of 24 STK is 2 KRT and books of 72 STK are 6 KRT, so the
    // difference is 2 - 6 = -4 KRT, or 24 - 72 = -48 in STK.
    const struct {
        bool baseUnits;
        QStringList shown;
    } cases[] = {
        {false, {"KRT", "6", "2", "-4"}},
        {true, {"STK", "72", "24", "-48"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.baseUnits);
        // Each case opens a fresh sheet with the host layout, which has the unit column and so
        // eight titles.
        open(fixtures::SheetLayouts::Host);
        const auto& c = cols();
        putLine(1, {{c.ident, "1001"}, {c.storage_id, "1"}, {c.location_id, "1"}, {c.UnitConversionFactor, units(12)},
                    {c.unit, "KRT"}, {c.baseUnit, "STK"}});
        sheet().p_FillStockFigures(1, true);
        lines().setCountAndDiffer(1, units(24), host::Amount::fromUnits(72));
        sheet().chkShowBaseAmount.setValue(k.baseUnits);
        // The grid must already show the expected count, so a mismatch below points at the export
        // rather than the grid.
        ASSERT_EQ(grid().text(7, 1), k.shown.at(2));
        // The previous case's workbook is removed so onlyWorkbook finds exactly one.
        for (const QString& file : exported())
            QFile::remove(exportPath(file));

        exportSheet();

        const WorkbookContents book = onlyWorkbook();
        EXPECT_EQ(book.row(4), QStringList({"Vareident", "Varenavn", "Lager", "Lokasjon", "Enhet", "Antall på lager",
                                            "Telling", "Differanse"}));
        EXPECT_EQ(book.row(5).mid(4), k.shown);
        for (int col = 5; col <= 8; ++col)
            EXPECT_EQ(book.at(5, col).value, grid().text(col, 1)) << col;
    }
}

// A layout with a date column and a whole-number column beside the keys.
class SpreadsheetExportOfDates : public SpreadsheetExport {
protected:
    // Stores a latList layout for StorageCount before opening; only ident, counted_on (the date
    // column), batch (the whole-number column) and count are visible, which gives the four titles
    // expected below.
    void SetUp() override
    {
        const char16_t* const rows[] = {
            u"name|label|db field|db table|datatype|visible|cwidth|calign|style|edit",
            u"ident|Vareident|varenr|c..varer|200|1|10|0|1|1",
            u"storage_id|LagerID|lager|c..varelager|3|0||0||0",
            u"location_id|LokasjonsID|lokasjonsID|c..varelager|3|0||0||0",
            u"inn|Inn på lager|inn|c..varelager|3|0||0||0",
            u"out|Ut av lager|out|c..varelager|3|0||0||0",
            u"counted_on|Telledag|x|x|135|1|10|0||0",
            u"batch|Parti|x|x|11|1|8|0||0",
            u"count|Telling|x|x|6|1|10|3||1",
        };
        host::db::storeDemoLayout(us().database(), "StorageCount", "latList", host::db::demoLayoutText(rows));
        open();
    }
};

TEST_F(SpreadsheetExportOfDates, DatesAreRealDatesAndAnythingElseIsZero)
{
    const int dateCol = lines().column("counted_on");
    const int batchCol = lines().column("batch");
    ASSERT_GT(dateCol, 0);
    struct Case {
        QString typed;
        // The expected spreadsheet day number from the fixture, 0 where no date is valid.
        double day; // 0: no date
    } cases[] = {{"06.05.2024", fixtures::spreadsheetDay(2024, 5, 6)},
                 {"6.5.24", fixtures::spreadsheetDay(2024, 5, 6)},
                 {"31.12.1999", fixtures::spreadsheetDay(1999, 12, 31)},
                 {"abc", 0},
                 {"31.02.2024", 0},
                 {"", 0}};
    int row = 0;
    for (const Case& k : cases)
        putLine(++row, {{cols().ident, "1001"}, {dateCol, k.typed}, {batchCol, "007"}, {cols().count, units(-1)}});

    exportSheet();

    const WorkbookContents book = onlyWorkbook();
    EXPECT_EQ(book.row(4), QStringList({"Vareident", "Telledag", "Parti", "Telling"}));
    // The date column gets "mm/dd/yyyy", the whole-number column "0" and the count the grouped
    // two-decimal format.
    EXPECT_EQ(book.columnFormats.value(2), "mm/dd/yyyy");
    EXPECT_EQ(book.columnFormats.value(3), "0");
    EXPECT_EQ(book.columnFormats.value(4), Grouped);
    for (int i = 0; i < row; ++i) {
        const WorkbookCell date = book.at(5 + i, 2);
        EXPECT_FALSE(date.isText) << cases[i].typed.toStdString();
        EXPECT_EQ(date.value.toDouble(), cases[i].day) << cases[i].typed.toStdString();
        EXPECT_EQ(date.numberFormat, "mm/dd/yyyy") << cases[i].typed.toStdString();
        const WorkbookCell batch = book.at(5 + i, 3);
        EXPECT_TRUE(batch.isText);
        EXPECT_EQ(batch.value, "007");
        EXPECT_EQ(batch.numberFormat, "0");
        EXPECT_EQ(book.at(5 + i, 4).color, Red);
    }
}

TEST_F(SpreadsheetExport, EachExportIsANewWorkbookAndNoFileIsEverOverwritten)
{
    open();
    threeLines();
    exportSheet();
    const QString first = exported().value(0);
    ASSERT_FALSE(first.isEmpty());
    {
        // Takes the " (2)" name the second export would use and fills it with foreign contents.
        QFile taken(exportPath(first.chopped(5) + " (2).xlsx"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("someone else's");
    }
    ui.clearLog();

    // The second export must skip the taken name and write " (3)" instead.
    exportSheet();

    const QString third = first.chopped(5) + " (3).xlsx";
    // Sorted the same way exported() sorts, so the list compare does not depend on order.
    QStringList expected{first, first.chopped(5) + " (2).xlsx", third};
    expected.sort();
    EXPECT_EQ(exported(), expected);
    QFile taken(exportPath(first.chopped(5) + " (2).xlsx"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    // The occupied file keeps its own bytes untouched.
    EXPECT_EQ(taken.readAll(), "someone else's");
    EXPECT_EQ(ui.log(), "modeless frmBuzy [.....]\nhide frmBuzy\nshell open " + exportPath(third));
    EXPECT_TRUE(fixtures::readWorkbook(exportPath(third)).has_value());
}

TEST_F(SpreadsheetExport, WithoutAProgramForTheWorkbookTheNoticeSaysWhereItWasSaved)
{
    open();
    threeLines();
    // The scripted shell answers that no program is associated with the file.
    ui.shellAnswer(component::ShellNoAssociation);
    ui.clearLog();

    exportSheet();

    ASSERT_EQ(exported().size(), 1);
    const QString path = exportPath(exported().first());
    // After the shell call an information box gives the saved path in native separators, and the
    // workbook is still complete.
    EXPECT_EQ(ui.log(), "modeless frmBuzy [.....]\nhide frmBuzy\nshell open " + path
                            + "\nmsgbox[] Arbeidsboken er lagret som " + QDir::toNativeSeparators(path)
                            + QString::fromUtf8(".\nIngen regnearkprogram på maskinen åpnet den."));
    EXPECT_EQ(ui.lastIcon(), component::MsgIcon::Information) << "the export went well";
    EXPECT_EQ(onlyWorkbook().lastRow(), 7);
}

TEST_F(SpreadsheetExport, AFolderThatCannotTakeTheWorkbookIsToldAndNothingIsOpened)
{
    open(fixtures::SheetLayouts::Host); // with the host's title of error boxes
    threeLines();
    // A plain file stands where the export folder's parent would be, so creating the folder under
    // it fails.
    const QString blocker = exportPath("fil");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Overrides the fixture's setting for this test only; the destructor still clears it.
    qputenv("STORAGECOUNT_EXPORT_DIR", QDir(blocker).filePath("under").toUtf8());
    ui.clearLog();

    exportSheet();

    // Only the error box with the host's "Feil" title is logged, with no busy form or shell call,
    // and the sheet keeps the same text as its last error.
    EXPECT_EQ(ui.log(), "msgbox[Feil] Kan ikke lage mappen " + QDir::toNativeSeparators(QDir(blocker).filePath("under")));
    EXPECT_EQ(sheet().lastError(), "Kan ikke lage mappen " + QDir::toNativeSeparators(QDir(blocker).filePath("under")));
}

TEST_F(SpreadsheetExport, AFailureWhileFillingIsToldAndWhatWasWrittenIsStillShown)
{
    open(fixtures::SheetLayouts::Host);
    sheet().txtDate.setText("01.03.2024");
    sheet().txtDate_LostFocus();
    line(1, "1001", "Kaffe filtermalt 250 g", 1, "Hovedlager", 1, "A-01", units(60));
    sheet().p_ShowLineCount();
    // The stock library can no longer read the movements.
    us().database().executeScript("drop table leveringslinje");
    ui.clearLog();

    exportSheet();

    ASSERT_EQ(exported().size(), 1);
    const QString path = exportPath(exported().first());
    const QStringList log = ui.log().split('\n');
    // Four entries: busy shown, busy hidden, the error box, and then the partial workbook is still
    // opened.
    ASSERT_EQ(log.size(), 4) << ui.log().toStdString();
    EXPECT_EQ(log[0], "modeless frmBuzy [.....]");
    EXPECT_EQ(log[1], "hide frmBuzy");
    EXPECT_TRUE(log[2].startsWith("msgbox[Feil] ")) << log[2].toStdString();
    EXPECT_EQ(log[3], "shell open " + path);
    EXPECT_FALSE(ui.busy());
    const WorkbookContents book = onlyWorkbook();
    EXPECT_EQ(book.row(4).first(), "Vareident");
    EXPECT_EQ(book.row(5).mid(0, 4), QStringList({"1001", "Kaffe filtermalt 250 g", "Hovedlager", "A-01"}));
    // An empty A1 shows the title is written after the rows, so the failure stopped before it.
    EXPECT_EQ(book.at(1, 1).value, ""); // the title comes last
}

// The workbook as LibreOffice reads it: the same values in the same places.
TEST_F(SpreadsheetExport, LibreOfficeReadsTheSameValues)
{
    // The test is skipped when soffice is not found on the path.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc-nogui) is not installed";
    open();
    threeLines();
    exportSheet();
    ASSERT_EQ(exported().size(), 1);

    // A separate profile folder keeps the headless run away from any user profile; the CSV is
    // written there too.
    QTemporaryDir profile;
    QProcess convert;
    convert.setWorkingDirectory(m_exports.path());
    convert.start(soffice, {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to",
                            "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", profile.path(),
                            exportPath(exported().first())});
    // Waits up to 120000 ms, two minutes, for the conversion.
    ASSERT_TRUE(convert.waitForFinished(120000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    QFile csv(QDir(profile.path()).filePath(exported().first().chopped(5) + ".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
    // Text cells come quoted; the values are what counts.
    const QStringList rows = QString::fromUtf8(csv.readAll()).remove('"').split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 7) << rows.join(" | ").toStdString();
    EXPECT_EQ(rows[0], sheet().Caption() + " Testfirma AS,,,,,,");
    EXPECT_EQ(rows[1], "3 Linje(r),,,,,,");
    EXPECT_EQ(rows[2], ",,,,,,");
    EXPECT_EQ(rows[3], "Vareident,Varenavn,Lager,Lokasjon,Antall på lager,Telling,Differanse");
    // Quantities come back as numbers with two decimals, so they were stored as numbers and not as
    // text.
    EXPECT_EQ(rows[4], "1001,Kaffe filtermalt 250 g,Hovedlager,A-01,72.00,70.00,-2.00");
    EXPECT_EQ(rows[5], "1001,Kaffe filtermalt 250 g,Butikk,K-01,7.00,7.00,0.00");
    EXPECT_EQ(rows[6], "1002,Te,Hovedlager,A-02,-6.00,0.00,6.00");
}

TEST_F(SpreadsheetExport, BlindTheBookStockAndTheDifferenceAreLeftOut)
{
    open();
    threeLines();
    component::ToggleBlind(sheet());

    exportSheet();

    const WorkbookContents book = onlyWorkbook();
    // The column titles stay as they are in blind mode.
    EXPECT_EQ(book.row(4), QStringList({"Vareident", "Varenavn", "Lager", "Lokasjon", "Antall på lager", "Telling",
                                        "Differanse"}));
    for (int row = 5; row <= 7; ++row) {
        // Only the books and difference cells are blank; the count and the text columns are kept.
        EXPECT_EQ(book.at(row, 5).value, "") << row;
        EXPECT_EQ(book.at(row, 7).value, "") << row;
    }
    EXPECT_EQ(book.at(5, 6).value, "70");
    EXPECT_EQ(book.at(7, 4).value, "A-02");
}

} // namespace
