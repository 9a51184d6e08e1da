#include "component/doublecount/frmDoubleCount.h"
#include "component/filter/FilterChoice.h"
#include "component/import/FileReader.h"
#include "component/import/ImportLog.h"
#include "component/zerocount/ZeroCount.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/ImportFixture.h"
#include "tests/fixtures/TerminalDropFolder.h"
#include "tests/fixtures/WorkbookContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// What the sheet shows is what the save posts, whichever way a line came
// into the sheet: its book stock, count and difference in the line's unit,
// the export's cells the same, and the save's count line count x factor
// less the book stock in base units.
namespace {

using component::frmCount;
using component::frmDoubleCount;
using host::Amount;

// Display columns of the host's layout.
constexpr int UnitCol = 5, AmountCol = 6, CountCol = 7, DifferCol = 8;

// Every way a line enters the sheet.
enum class Path {
    Typed,
    Scanned,
    CountFile,
    Terminal,
    FetchFilledOut,
    ZeroCount,
    DialogMerge,
    DialogNew,
    DialogOld,
    DialogManual,
    Restored,
};

const char* nameOf(Path path)
{
    switch (path) {
    case Path::Typed: return "Typed";
    case Path::Scanned: return "Scanned";
    case Path::CountFile: return "CountFile";
    case Path::Terminal: return "Terminal";
    case Path::FetchFilledOut: return "FetchFilledOut";
    case Path::ZeroCount: return "ZeroCount";
    case Path::DialogMerge: return "DialogMerge";
    case Path::DialogNew: return "DialogNew";
    case Path::DialogOld: return "DialogOld";
    case Path::DialogManual: return "DialogManual";
    case Path::Restored: return "Restored";
    }
    return "";
}

// A stock position of an item of that unit size. Today is 06.05.2024; the
// past moment, 01.05.2024, sees another book stock for each of them.
struct Position {
    const char* item;
    int factor;
    const char* unit;
    const char* ean;
    int id;
    int storage;
    const char* storageName;
    int location;
    const char* locationName;
};

const Position Positions[] = {
    {"1001", 1, "STK", "7000000000011", 2, 2, "Butikk", 4, "K-01"},      // 7 today, 10 then
    {"3005", 5, "PK5", "7000000000035", 8, 2, "Butikk", 4, "K-01"},      // 33 today, 40 then
    {"3024", 24, "BRT", "7000000000042", 9, 2, "Butikk", 4, "K-01"},     // 33 today, 48 then
    {"2001", 200, "PAK", "7000000000028", 4, 1, "Hovedlager", 3, "B-01"}, // 390 today, 400 then
};

const QString PastDate = QStringLiteral("01.05.2024");
const QString Today = QStringLiteral("06.05.2024");

// The counts the user gives, in the line's unit: the new count, and the
// earlier count a double count finds.
constexpr int NewCount = 3, EarlierCount = 2;

// The small company with an item of each unit size, each with a position
// whose book stock was another on 01.05.2024; exports go to a folder of the
// test's own.
class SheetFigures : public fixtures::ImportTest {
protected:
    SheetFigures() { qputenv("STORAGECOUNT_EXPORT_DIR", m_exports.path().toUtf8()); }
    ~SheetFigures() override { qunsetenv("STORAGECOUNT_EXPORT_DIR"); }

    void SetUp() override
    {
        ImportTest::SetUp();
        host::db::insertDoubleCountLayouts(us().database());
        for (const char* sql : {
                 "insert into c..varer (varenr, varenavn1, lagertype, enhet, omregningsfaktor, basisenhet, varegruppe,"
                 " utgaatt) values ('3005', 'Lyspære E27', 0, 'PK5', 5, 'STK', '20', 0)",
                 "insert into c..varer (varenr, varenavn1, lagertype, enhet, omregningsfaktor, basisenhet, varegruppe,"
                 " utgaatt) values ('3024', 'Brus 0,5 l', 0, 'BRT', 24, 'STK', '12', 0)",
                 "insert into c..varelager (id, vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                 " values (8, '3005', 2, 4, 4, 40, 7, 0)",
                 "insert into c..varelager (id, vareident, lager, lokasjonid, lokasjon, inn, ut, reservert)"
                 " values (9, '3024', 2, 4, 4, 48, 15, 0)",
                 "update c..varelager set ut = 10 where id = 4",
             })
            company.execute(QString::fromUtf8(sql));
        movement(8, "3005", "10.03.2024 10:00:00", 40);
        movement(8, "3005", "03.05.2024 10:00:00", -7);
        movement(9, "3024", "01.03.2024 10:00:00", 48);
        movement(9, "3024", "05.05.2024 10:00:00", -15);
        movement(4, "2001", "04.05.2024 10:00:00", -10);
        for (const Position& p : Positions)
            company.execute(QStringLiteral("insert into c..EAN_NR (EAN, varenr) values ('%1', '%2')").arg(p.ean, p.item));
    }

    void movement(int position, const char* item, const char* moment, int antall)
    {
        company.execute(QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, pickid,"
                                       " sign) values ('%1', %2, cast('%3' as datetime), cast('%3' as datetime), %4, 1,"
                                       " 'KHA')")
                            .arg(QLatin1String(item))
                            .arg(position)
                            .arg(QLatin1String(moment))
                            .arg(antall));
    }

    static Amount base(const Position& p, int inUnit) { return Amount::fromUnits(qint64(inUnit) * p.factor); }

    // The count date as the user types it; the start of that day.
    void countFor(const QString& date)
    {
        sheet().txtDate.setText(date);
        sheet().txtDate_LostFocus();
    }

    // Every cell of every line, as a grid paints them after each change.
    void paint()
    {
        for (int row = 1; row <= grid().Rows(); ++row)
            for (int col = 1; col <= grid().Cols(); ++col)
                grid().text(col, row);
    }

    // Item (number or code), storage, location and count typed on the empty last line.
    void type(const Position& p, const QString& item)
    {
        const int row = lines().RowCount() + 1;
        grid().type(1, row, item);
        paint();
        grid().type(3, row, QString::fromUtf8(p.storageName));
        paint();
        grid().type(4, row, QString::fromUtf8(p.locationName));
        paint();
        grid().type(CountCol, row, QString::number(NewCount));
        paint();
    }

    void importFile(const Position& p)
    {
        const QString path = QDir(m_exports.path()).filePath("counts.csv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("%1;%2;%3;%4\r\n").arg(p.item, p.locationName).arg(NewCount).arg(p.storage).toUtf8());
        file.close();
        component::FileReader reader;
        reader.setUs(&us());
        ASSERT_TRUE(reader.ReadFile(path)) << reader.GetError().toStdString();
        reader.SetReadValues(1, 3, 1, 4, 2, -1, -1);
        sheet().p_ImportCountFile(reader);
    }

    void terminal(const Position& p)
    {
        fixtures::TerminalDropFolder drop;
        drop.write("counts.csv",
                   QStringLiteral("ArticleID;Amount;StorageID;Location\r\n%1;%2;%3;%4\r\n")
                       .arg(p.item)
                       .arg(NewCount)
                       .arg(p.storage)
                       .arg(p.locationName)
                       .toUtf8(),
                   fixtures::Company::now().addSecs(-300));
        sheet().p_HandTerminal();
    }

    // An earlier count of the position inside the warning window, resolved
    // in the dialog by the option given.
    void typedOverEarlierCount(const Position& p, frmDoubleCount::Option option, bool past)
    {
        company.execute(QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total,"
                                       " pickid, sign) values ('%1', %2, cast('%3' as datetime), cast('%3' as datetime),"
                                       " 0, %4, -997, 'annen')")
                            .arg(p.item)
                            .arg(p.id)
                            .arg(past ? QStringLiteral("30.04.2024 12:00:00") : QStringLiteral("06.05.2024 09:00:00"))
                            .arg(base(p, EarlierCount).toString()));
        sheet().p_SetDoubleCountHandling(QString());
        ui.onModal("frmDoubleCount", [option](component::Form& form) {
            auto& dialog = static_cast<frmDoubleCount&>(form);
            dialog.optClick(option);
            dialog.btn_OK_Click();
        });
        type(p, p.item);
    }

    // Brings the line of the position in by the path; its count in base units.
    Amount enter(Path path, const Position& p, bool past)
    {
        if (past)
            countFor(PastDate);
        switch (path) {
        case Path::Typed: type(p, p.item); break;
        case Path::Scanned: type(p, p.ean); break;
        case Path::CountFile: importFile(p); break;
        case Path::Terminal: terminal(p); break;
        case Path::FetchFilledOut: fetchFilledOut(p.storage); return std::max(book(p), Amount());
        case Path::ZeroCount: {
            sheet().p_nulltelling([&p, past](component::SheetContext&) {
                component::ZeroCountChoice choice;
                choice.fromDate = choice.countDate = past ? PastDate : Today;
                choice.storages = {p.storage};
                choice.locations = {p.location};
                return std::optional(choice);
            });
            paint();
            return Amount();
        }
        case Path::DialogMerge:
            typedOverEarlierCount(p, frmDoubleCount::optFlett, past);
            return base(p, EarlierCount + NewCount);
        case Path::DialogNew: typedOverEarlierCount(p, frmDoubleCount::optNy, past); break;
        case Path::DialogOld:
            typedOverEarlierCount(p, frmDoubleCount::optOld, past);
            return base(p, EarlierCount);
        case Path::DialogManual: typedOverEarlierCount(p, frmDoubleCount::optManuell, past); break;
        case Path::Restored:
            type(p, p.item);
            sheet().p_StoreSheet();
            open(fixtures::SheetLayouts::Host);
            paint();
            break;
        }
        return base(p, NewCount);
    }

    // The position's book stock at the sheet's count moment, from its movement lines.
    Amount book(const Position& p)
    {
        const QString moment = sheet().countMoment().trimmed();
        QString sql = QStringLiteral("select isnull(sum(antall),0) from c..leveringslinje where varelagerid = %1").arg(p.id);
        if (moment.section(' ', 0, 0) != Today)
            sql += QStringLiteral(" and isnull(transdato,dato) <= cast('%1' as datetime)").arg(moment);
        return Amount::fromVariant(company.scalar(sql)).value_or(Amount());
    }

    int rowOf(const Position& p)
    {
        for (int row = 1; row <= lines().RowCount(); ++row)
            if (lines().cell(row, component::SheetLines::StockIdColumn) == QString::number(p.id))
                return row;
        return 0;
    }

    // A quantity of base units in the line's unit, to 2 decimals, as a number.
    static double inUnit(const Position& p, Amount value)
    {
        return std::round(value.toDouble() / p.factor * 100) / 100;
    }
    static double number(const QString& shown) { return Amount::parse(shown).value_or(Amount()).toDouble(); }

    fixtures::WorkbookContents exported()
    {
        sheet().p_ExecuteCommand(host::ui::CommandControl{QStringLiteral("export")});
        const QStringList files = QDir(m_exports.path()).entryList({"*.xlsx"}, QDir::Files);
        if (files.size() != 1) {
            ADD_FAILURE() << "workbooks: " << files.join(", ").toStdString();
            return {};
        }
        return fixtures::readWorkbook(QDir(m_exports.path()).filePath(files.first())).value_or(fixtures::WorkbookContents{});
    }

    qint64 lastLine() { return company.scalar("select isnull(max(id),0) from c..leveringslinje").toLongLong(); }

    // The count line the save posted for the position after that line:
    // its difference and its count.
    std::pair<Amount, Amount> posted(const Position& p, qint64 after)
    {
        const host::db::Rows rows = company.select(
            QStringLiteral("select antall, Total from c..leveringslinje where varelagerid = %1 and id > %2"
                           " and pickid in (-997, -998)")
                .arg(p.id)
                .arg(after));
        if (rows.rows.size() != 1)
            return {};
        return {Amount::fromVariant(rows.rows.front().at(0)).value_or(Amount()),
                Amount::fromVariant(rows.rows.front().at(1)).value_or(Amount())};
    }

    // The positions of a storage fetched, counts filled out.
    void fetchFilledOut(int storage)
    {
        sheet().p_FilterCommand([storage](component::SheetContext&) {
            component::FilterChoice choice;
            choice.Storage = storage;
            choice.FyllutAntall = true;
            return std::optional(choice);
        });
        paint();
    }

    // Unit, book stock, count and difference of the position's line as shown.
    QString shown(const Position& p)
    {
        const int row = rowOf(p);
        return QStringList{grid().text(UnitCol, row), grid().text(AmountCol, row), grid().text(CountCol, row),
                           grid().text(DifferCol, row)}
            .join(" | ");
    }

    fixtures::DecimalComma comma;
    QTemporaryDir m_exports;
};

using Case = std::tuple<Path, int /* position */, bool /* past */>;

class LinePaths : public SheetFigures, public ::testing::WithParamInterface<Case> {};

TEST_P(LinePaths, TheScreenTheExportAndTheSaveAgreeInTheLinesUnit)
{
    const auto [path, index, past] = GetParam();
    const Position& p = Positions[index];
    const Amount count = enter(path, p, past);
    const Amount bookStock = book(p);

    const int row = rowOf(p);
    ASSERT_GT(row, 0) << sheetLines().toStdString();
    paint();
    EXPECT_EQ(grid().text(UnitCol, row), p.unit);
    EXPECT_DOUBLE_EQ(number(grid().text(AmountCol, row)), inUnit(p, bookStock)) << grid().rowText(row).toStdString();
    EXPECT_DOUBLE_EQ(number(grid().text(CountCol, row)), inUnit(p, count)) << grid().rowText(row).toStdString();
    EXPECT_DOUBLE_EQ(number(grid().text(DifferCol, row)), inUnit(p, count - bookStock))
        << grid().rowText(row).toStdString();

    const fixtures::WorkbookContents book = exported();
    EXPECT_EQ(book.at(row + 4, UnitCol).value, grid().text(UnitCol, row));
    for (int col : {AmountCol, CountCol, DifferCol})
        EXPECT_DOUBLE_EQ(book.at(row + 4, col).value.toDouble(), number(grid().text(col, row)))
            << "column " << col << ": " << book.row(row + 4).join(" | ").toStdString();

    const qint64 before = lastLine();
    sheet().Save();
    EXPECT_EQ(lines().RowCount(), 0) << sheet().lastError().toStdString();
    const auto [difference, total] = posted(p, before);
    EXPECT_EQ(total, count);
    EXPECT_EQ(difference, count - bookStock);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathUnitAndMoment, LinePaths,
    ::testing::Combine(::testing::Values(Path::Typed, Path::Scanned, Path::CountFile, Path::Terminal,
                                         Path::FetchFilledOut, Path::ZeroCount, Path::DialogMerge, Path::DialogNew,
                                         Path::DialogOld, Path::DialogManual, Path::Restored),
                       ::testing::Range(0, int(std::size(Positions))), ::testing::Bool()),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_x" + std::to_string(Positions[std::get<1>(info.param)].factor)
            + (std::get<2>(info.param) ? "_past" : "_today");
    });

} // namespace

namespace {

const Position& Units1 = Positions[0];
const Position& Pk5 = Positions[1];
const Position& Brt = Positions[2];
const Position& Pak = Positions[3];

// 2001 is counted in PAK of 200 STK; its position in Hovedlager, B-01 holds 390 STK.
TEST_F(SheetFigures, AFilledOutLineShowsAndTakesCountsInItsUnit)
{
    fetchFilledOut(Pak.storage);
    EXPECT_EQ(shown(Pak), "PAK | 1,95 | 1,95 | 0");

    grid().type(CountCol, rowOf(Pak), "2");
    EXPECT_EQ(shown(Pak), "PAK | 1,95 | 2 | 0,05");

    const qint64 before = lastLine();
    sheet().Save();
    EXPECT_EQ(posted(Pak, before), std::pair(Amount::fromUnits(10), Amount::fromUnits(400)));
}

// A line scanned after a fetch with fill out is filled with the stock of the
// position it comes to, never with the 0 of a line that has none yet.
TEST_F(SheetFigures, AScannedLineIsFilledOutWithTheStockOfItsOwnPosition)
{
    fetchFilledOut(Pk5.storage);
    sheet().p_AddLine();
    const int next = lines().RowCount() + 1;
    grid().type(1, next, Pak.ean);
    paint();
    EXPECT_EQ(grid().text(CountCol, next), "") << "no position, no stock to fill out with";
    grid().type(3, next, "Hovedlager");
    paint();
    grid().type(4, next, "B-01");
    paint();
    EXPECT_EQ(shown(Pak), "PAK | 1,95 | 1,95 | 0");

    const qint64 before = lastLine();
    sheet().Save();
    EXPECT_EQ(posted(Pak, before), std::pair(Amount(), Amount::fromUnits(390)));
}

// The same position counted on two lines, or by a file row, is one count: the
// counts added on the line that had it first, the user told.
TEST_F(SheetFigures, ASecondLineOfAPositionIsAddedToTheFirst)
{
    const struct {
        const char* name;
        std::function<void()> second; // after 8 PAK typed on line 1: 3 PAK more
        QString told;
    } cases[] = {
        {"typed",
         [this] { type(Pak, Pak.item); },
         QString::fromUtf8("msgbox[Telt før] Varen på dette lageret og denne lokasjonen står allerede på linje 1 i "
                           "bildet.\r\nTellingene er lagt sammen på linje 1: 11 PAK.")},
        {"a count file row", [this] { importFile(Pak); },
         QString::fromUtf8("msgbox[Henter data fra tellefil] Disse radene gjaldt en vare, et lager og en lokasjon som "
                           "allerede sto i bildet, og er lagt sammen med den linjen:\nRad 1: Tellingene er lagt sammen "
                           "på linje 1: 11 PAK.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ImportTest::open(fixtures::SheetLayouts::Host);
        grid().type(1, 1, "2001");
        grid().type(3, 1, "Hovedlager");
        grid().type(4, 1, "B-01");
        sheet().txtdager.setText("0"); // the save of the case before is no double count
        grid().type(CountCol, 1, "8");
        ui.clearLog();
        c.second();

        EXPECT_EQ(lines().RowCount(), 1) << sheetLines().toStdString();
        EXPECT_TRUE(ui.log().contains(c.told)) << ui.log().toStdString();
        const Amount bookStock = company.innMinusUt(Pak.id);
        EXPECT_EQ(lines().cell(1, cols().count), Amount::fromUnits(2200).toString());
        EXPECT_EQ(grid().text(CountCol, 1), "11");

        const qint64 before = lastLine();
        sheet().Save();
        EXPECT_EQ(posted(Pak, before), std::pair(Amount::fromUnits(2200) - bookStock, Amount::fromUnits(2200)));
        EXPECT_EQ(company.innMinusUt(Pak.id), Amount::fromUnits(2200));
    }
}

// Filled-out counts are the books' figures: a new count date brings the
// books of that moment; a typed count stays what it was.
TEST_F(SheetFigures, FilledOutCountsFollowTheCountDate)
{
    fetchFilledOut(Pk5.storage);
    grid().type(CountCol, rowOf(Pk5), "5");
    EXPECT_EQ(shown(Brt), "BRT | 1,38 | 1,38 | 0");
    EXPECT_EQ(shown(Units1), "STK | 7 | 7 | 0");

    countFor(PastDate);
    paint();
    EXPECT_EQ(shown(Brt), "BRT | 2 | 2 | 0");
    EXPECT_EQ(shown(Units1), "STK | 10 | 10 | 0");
    EXPECT_EQ(shown(Pk5), "PK5 | 8 | 5 | -3");

    const qint64 before = lastLine();
    sheet().Save();
    EXPECT_EQ(posted(Brt, before), std::pair(Amount(), Amount::fromUnits(48)));
    EXPECT_EQ(posted(Units1, before), std::pair(Amount(), Amount::fromUnits(10)));
    EXPECT_EQ(posted(Pk5, before), std::pair(Amount::fromUnits(-15), Amount::fromUnits(25)));
}

// Not counted reads as nothing on the screen and in the workbook, and posts nothing.
TEST_F(SheetFigures, AnUncountedLineShowsNoCountAndPostsNothing)
{
    const int row = 1;
    grid().type(1, row, "2001");
    grid().type(3, row, "Hovedlager");
    grid().type(4, row, "B-01");
    paint();
    EXPECT_EQ(shown(Pak), "PAK | 1,95 |  | ");

    const fixtures::WorkbookContents book = exported();
    EXPECT_EQ(book.at(row + 4, UnitCol).value, "PAK");
    EXPECT_EQ(book.at(row + 4, AmountCol).value.toDouble(), 1.95);
    EXPECT_EQ(book.at(row + 4, CountCol).value, "");
    EXPECT_EQ(book.at(row + 4, DifferCol).value, "");

    const qint64 before = lastLine();
    sheet().Save();
    EXPECT_EQ(lastLine(), before);
}

} // namespace
