/*
 * Tests frmRead, the dialog that sets FileReader's read parameters in a grid whose rows are start,
 * item, location, counted and storage, and whose columns are type, value, preview and constant.
 * The fixture writes a file with a header row and two data rows, reads it, and adds the count
 * layouts; open() then gives the dialog its session, reader and messages in that order. Edits go
 * through HeadlessGrid, whose type() reports whether a cell accepted the input, and ScriptedUi
 * records message boxes and runs modal scripts. cmdOK_Click checks the values and hands them to
 * the reader; until it succeeds, DialogCancelled stays true.
 */
#include "component/common/Help.h"
#include "component/common/Layouts.h"
#include "component/common/SubMini.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "host/db/DemoCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/HeadlessGrid.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using component::ColType;
using component::frmRead;
using fixtures::HeadlessGrid;

namespace {

// Cells that take no input are drawn with this colour; grey() requires both the back and fore
// colours to match.
const int Grey = component::rgb(192, 192, 192);

// The dialog on a three-row count file, with the demo company's messages.
class FrmReadTest : public fixtures::CompanyTest {
protected:
    // ReadFile must succeed here, because the dialog takes its previews from the reader's cells.
    FrmReadTest()
    {
        const QString path = dir.filePath("telling.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Varenr;Lokasjon;Antall;Lager\r\n1001;A-01;12;Hovedlager\r\n1002;A-02;5;Butikk\r\n");
        file.close();
        reader.setUs(&us());
        EXPECT_TRUE(reader.ReadFile(path));
        // The layouts are needed by LoadLayout in open() and in the dialogs the tests build
        // themselves.
        host::db::insertCountLayouts(us().database());
    }

    // Sets the dialog up as the count sheet does: session, reader, messages.
    void open(bool withMessages = true)
    {
        form.setUs(&us());
        form.setReader(&reader);
        // An empty TextTable makes the dialog fall back on its built-in texts.
        form.setLay(withMessages ? host::text::TextTable(component::LoadLayout("StorageCount", "latData", 1, 0, &us()))
                                 : host::text::TextTable());
    }

    HeadlessGrid& grid() { return HeadlessGrid::of(form.list()); }
    // Joins the preview cells of the item, location, counted and storage rows with '|'; the start
    // row has no preview.
    QString previews()
    {
        QStringList texts;
        for (int row = frmRead::rowItem; row <= frmRead::rowStorage; ++row)
            texts << grid().text(frmRead::colPreview, row);
        return texts.join('|');
    }
    bool grey(int col, int row) { return grid().look(col, row).backColor == Grey && grid().look(col, row).foreColor == Grey; }

    QTemporaryDir dir;
    component::FileReader reader;
    fixtures::ScriptedUi ui;
    frmRead form{ui};
};

TEST_F(FrmReadTest, OpensWithTheDefaultsAndTheCellsOfFileRowOne)
{
    open();
    // With start row 1 the previews show the header row of the file.
    EXPECT_EQ(grid().shown(), QString::fromUtf8("Start på rad: | 1 |  | \n"
                                                "Varenummer kolonne: | 1 | Varenr | \n"
                                                "Lokasjon kolonne: | 2 | Lokasjon | \n"
                                                "Tellekolonne: | 3 | Antall | \n"
                                                "Lagerkolonne: | 4 | Lager | "));
    EXPECT_EQ(form.list().Title(), QString::fromUtf8("Type,Verdi,Forhåndsvisning,Konstant verdi"));
    EXPECT_EQ(form.Caption(), "Leseparametre");
    EXPECT_EQ(form.cmdOKCaption(), "&Ok");
    EXPECT_EQ(form.cmdCancelCaption(), "&Cancel");
    EXPECT_TRUE(form.DialogCancelled());
}

TEST_F(FrmReadTest, BuiltInTextsWithoutTheHostsMessages)
{
    open(false);
    EXPECT_EQ(grid().text(frmRead::colType, frmRead::rowStorage), "Lagerkolonne:");
    EXPECT_EQ(form.list().Title(), QString::fromUtf8("Type,Verdi,Forhåndsvisning,Konstant verdi"));
    EXPECT_EQ(form.Caption(), "Leseparametre");
}

TEST_F(FrmReadTest, TheStartRowMovesEveryPreview)
{
    open();
    // Start row 3 is the second data row. "0" is refused and the previews stay; a blank start row
    // empties every preview; row 2 shows the first data row.
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStart, "3"));
    EXPECT_EQ(previews(), "1002|A-02|5|Butikk");
    EXPECT_FALSE(grid().type(frmRead::colValue, frmRead::rowStart, "0")) << "a start row of 0 is refused";
    EXPECT_EQ(previews(), "1002|A-02|5|Butikk");
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStart, ""));
    EXPECT_EQ(previews(), "|||");
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStart, "2"));
    EXPECT_EQ(previews(), "1001|A-01|12|Hovedlager");
}

TEST_F(FrmReadTest, AColumnShowsItsCellOfTheStartRow)
{
    open();
    // Item column 4 shows the header cell "Lager". Negative, text, decimal, overflowing and
    // exponent input is refused for the count column.
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowItem, "4"));
    EXPECT_EQ(previews(), "Lager|Lokasjon|Antall|Lager");
    EXPECT_FALSE(grid().type(frmRead::colValue, frmRead::rowCounted, "-2"));
    EXPECT_FALSE(grid().type(frmRead::colValue, frmRead::rowCounted, "tekst")) << "reads as 0";
    for (const char* typo : {"2,5", "3.5", "99999999999", "1e400"})
        EXPECT_FALSE(grid().type(frmRead::colValue, frmRead::rowCounted, typo)) << typo;
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowCounted, "")) << "blank is taken; OK will refuse it";
    EXPECT_EQ(previews(), "Lager|Lokasjon|Antall|Lager") << "a blank column leaves its preview";
    // Column 9 is past the last column of the file, so the storage preview is blank.
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStorage, "9"));
    EXPECT_EQ(previews(), "Lager|Lokasjon|Antall|");
}

TEST_F(FrmReadTest, ColumnOrConstantStorageButNeverBoth)
{
    open();
    // The type and preview columns take no input, and the constant column accepts input only on
    // the storage row.
    EXPECT_FALSE(grid().type(frmRead::colType, frmRead::rowItem, "x"));
    EXPECT_FALSE(grid().type(frmRead::colPreview, frmRead::rowItem, "x"));
    EXPECT_FALSE(grid().type(frmRead::colConstant, frmRead::rowItem, "x"));
    EXPECT_FALSE(grid().type(frmRead::colConstant, frmRead::rowStorage, "2")) << "while the storage column is set";
    for (int row = frmRead::rowStart; row < frmRead::rowStorage; ++row)
        EXPECT_TRUE(grey(frmRead::colConstant, row)) << row;
    EXPECT_TRUE(grey(frmRead::colPreview, frmRead::rowStart));
    EXPECT_TRUE(grey(frmRead::colConstant, frmRead::rowStorage));
    EXPECT_FALSE(grey(frmRead::colValue, frmRead::rowStorage));
    EXPECT_FALSE(grey(frmRead::colPreview, frmRead::rowItem));

    // Clearing the storage column moves the cursor to the preview and opens the constant cell; -1
    // is refused there, 2 shows its storage name and locks the value cell.
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStorage, ""));
    EXPECT_EQ(form.list().Col(), frmRead::colPreview) << "a blank storage column moves on to the preview";
    EXPECT_FALSE(grey(frmRead::colConstant, frmRead::rowStorage));
    EXPECT_FALSE(grid().type(frmRead::colConstant, frmRead::rowStorage, "-1"));
    EXPECT_TRUE(grid().type(frmRead::colConstant, frmRead::rowStorage, "2"));
    EXPECT_EQ(grid().text(frmRead::colPreview, frmRead::rowStorage), "Butikk");
    EXPECT_TRUE(grey(frmRead::colValue, frmRead::rowStorage));
    EXPECT_FALSE(grid().type(frmRead::colValue, frmRead::rowStorage, "4")) << "while a constant is set";
    // Storage 77 is accepted as input, but with no such storage the preview is blank.
    EXPECT_TRUE(grid().type(frmRead::colConstant, frmRead::rowStorage, "77"));
    EXPECT_EQ(grid().text(frmRead::colPreview, frmRead::rowStorage), "") << "no storage 77";
}

TEST_F(FrmReadTest, EnterMovesDownTheValuesAndOnToTheConstant)
{
    open();
    // Enter walks down the value column to the storage row, then moves across to its constant
    // cell.
    grid().click(frmRead::colValue, frmRead::rowStart);
    for (int row = frmRead::rowStart; row < frmRead::rowStorage; ++row) {
        grid().press(component::KeyEnter);
        EXPECT_EQ(form.list().Col(), frmRead::colValue);
        EXPECT_EQ(form.list().Row(), row + 1);
    }
    grid().press(component::KeyEnter);
    EXPECT_EQ(form.list().Col(), frmRead::colConstant);
    EXPECT_EQ(form.list().Row(), frmRead::rowStorage);
    // Entering a value moves to the next row, as Enter does.
    EXPECT_TRUE(grid().enter(frmRead::colValue, frmRead::rowItem, "2"));
    EXPECT_EQ(form.list().Row(), frmRead::rowLocation);
}

TEST_F(FrmReadTest, OkHandsTheSettingsToTheReader)
{
    open();
    // Start row 2 skips the header, so the reader gets two data rows.
    EXPECT_TRUE(grid().type(frmRead::colValue, frmRead::rowStart, "2"));
    form.cmdOK_Click();
    EXPECT_FALSE(form.DialogCancelled());
    EXPECT_EQ(ui.log(), "");
    EXPECT_EQ(reader.Rowcount(), 2);
    EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 2), "1002");
    EXPECT_EQ(reader.GetColValueType(ColType::Location, 2), "A-02");
    EXPECT_EQ(reader.GetColValueType(ColType::counted, 2), "5");
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 2), "Butikk");
}

TEST_F(FrmReadTest, OkWithAConstantStorageGivesItsNameForEveryRow)
{
    open();
    // The storage column must be cleared first, or the constant cell refuses the input.
    grid().type(frmRead::colValue, frmRead::rowStorage, "");
    grid().type(frmRead::colConstant, frmRead::rowStorage, "3");
    form.cmdOK_Click();
    EXPECT_FALSE(form.DialogCancelled());
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 1), "Ytterlager");
    // With start row 1 there are three rows, and the constant storage name is given for each of
    // them, the header row included.
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 3), "Ytterlager");
}

TEST_F(FrmReadTest, AStorageColumnOfMinusOneMakesEveryStorageMinusOne)
{
    open();
    // -1 is accepted at OK and passed on, making every storage read "-1".
    grid().type(frmRead::colValue, frmRead::rowStorage, "-1");
    form.cmdOK_Click();
    EXPECT_FALSE(form.DialogCancelled());
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 2), "-1");
}

TEST_F(FrmReadTest, AConstantStorageZeroIsValidOnlyWhenTheListHoldsIt)
{
    open();
    grid().type(frmRead::colValue, frmRead::rowStorage, "");
    grid().type(frmRead::colConstant, frmRead::rowStorage, "0");
    form.cmdOK_Click();
    // Storage 0 is refused while the storage list has no id 0.
    EXPECT_EQ(ui.log(), "msgbox[Feil] Lagerverdi ikke gyldig!");
    EXPECT_TRUE(form.DialogCancelled());

    company.execute("insert into c..lager (id, navn) values (0, 'Uten lager')");
    // A second dialog is set up after the insert, and its preview shows the new storage's name.
    frmRead again(ui);
    again.setUs(&us());
    again.setReader(&reader);
    again.setLay(host::text::TextTable(component::LoadLayout("StorageCount", "latData", 1, 0, &us())));
    HeadlessGrid& list = HeadlessGrid::of(again.list());
    list.type(frmRead::colValue, frmRead::rowStorage, "");
    list.type(frmRead::colConstant, frmRead::rowStorage, "0");
    EXPECT_EQ(list.text(frmRead::colPreview, frmRead::rowStorage), "Uten lager");
    again.cmdOK_Click();
    EXPECT_FALSE(again.DialogCancelled());
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 1), "Uten lager");
}

TEST_F(FrmReadTest, MissingValuesKeepTheDialogOpen)
{
    // Each case blanks or spoils one cell that OK needs; every other cell keeps its default.
    const struct {
        const char* what;
        int col;
        int row;
        const char* value;
    } cases[] = {
        {"no location column, even for a file without one", frmRead::colValue, frmRead::rowLocation, ""},
        {"no start row", frmRead::colValue, frmRead::rowStart, ""},
        {"no item column", frmRead::colValue, frmRead::rowItem, ""},
        {"no count column", frmRead::colValue, frmRead::rowCounted, ""},
        {"a blank storage column without a constant", frmRead::colValue, frmRead::rowStorage, ""},
        {"a storage column that is text", frmRead::colValue, frmRead::rowStorage, "Lager"},
        {"a storage column with decimals", frmRead::colValue, frmRead::rowStorage, "2,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ScriptedUi user;
        frmRead dialog(user);
        dialog.setUs(&us());
        dialog.setReader(&reader);
        dialog.setLay(host::text::TextTable(component::LoadLayout("StorageCount", "latData", 1, 0, &us())));
        // After this call the reader gives "" for item row 2, so the check at the end of each case
        // shows that a refused OK passed no settings on.
        reader.SetReadValues(-1, -1, -1);
        EXPECT_TRUE(HeadlessGrid::of(dialog.list()).type(c.col, c.row, QString::fromUtf8(c.value)));
        dialog.cmdOK_Click();
        EXPECT_EQ(user.log(), "msgbox[Feil] Manglende verdier!");
        EXPECT_TRUE(dialog.DialogCancelled());
        EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 2), "") << "the reader keeps its settings";
    }
}

// Each case sets one row to a column that another row already uses. The message names the earlier
// row of the grid first: item before count, item before location, count before storage.
TEST_F(FrmReadTest, OneColumnForTwoValuesKeepsTheDialogOpen)
{
    const struct {
        int row;
        const char* value;
        const char* told;
    } cases[] = {
        {frmRead::rowCounted, "1", "Kolonne 1 er valgt både som «Varenummer kolonne» og «Tellekolonne»."},
        {frmRead::rowLocation, "1", "Kolonne 1 er valgt både som «Varenummer kolonne» og «Lokasjon kolonne»."},
        {frmRead::rowStorage, "3", "Kolonne 3 er valgt både som «Tellekolonne» og «Lagerkolonne»."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        fixtures::ScriptedUi user;
        frmRead dialog(user);
        dialog.setUs(&us());
        dialog.setReader(&reader);
        dialog.setLay(host::text::TextTable(component::LoadLayout("StorageCount", "latData", 1, 0, &us())));
        reader.SetReadValues(-1, -1, -1);
        EXPECT_TRUE(HeadlessGrid::of(dialog.list()).type(frmRead::colValue, c.row, c.value));
        dialog.cmdOK_Click();
        EXPECT_EQ(user.log(), QStringLiteral("msgbox[Feil] ") + QString::fromUtf8(c.told)
                                  + " Hver verdi må leses fra sin egen kolonne.");
        EXPECT_TRUE(dialog.DialogCancelled());
        EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 2), "") << "the reader keeps its settings";
    }
}

TEST_F(FrmReadTest, CancelAndClosingLeaveTheDialogCancelled)
{
    open();
    // The script runs while the dialog is shown modally; both Cancel and closing the window leave
    // it cancelled.
    ui.onModal("frmRead", [](component::Form& shown) { static_cast<frmRead&>(shown).cmdCancel_Click(); });
    ui.showModal(form, nullptr);
    EXPECT_TRUE(form.DialogCancelled());

    frmRead closed(ui);
    closed.setUs(&us());
    closed.setReader(&reader);
    // An empty layout is enough here, because the test only closes the dialog.
    closed.setLay({});
    ui.onModal("frmRead", [](component::Form& shown) { shown.QueryClose(); });
    ui.showModal(closed, nullptr);
    EXPECT_TRUE(closed.DialogCancelled());
}

TEST_F(FrmReadTest, HelpOpensTheTopicOfTheMessages)
{
    QTemporaryDir help;
    // Empty pages are enough; the test only checks which page is opened.
    for (const char* page : {"index.html", "telling.html"}) {
        QFile file(QDir(help.path()).filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    component::registerHelpLibrary(us(), ui, help.path());
    open();
    // The page is taken from the topic in the layout messages given by open().
    form.Command1_Click();
    EXPECT_EQ(ui.log(), "shell open " + QDir(help.path()).filePath("telling.html"));
}

} // namespace
