// Every value a count file or a hand terminal sends, good or bad: a bad row
// is refused with its reason in the log, the rows around it are taken, no
// line is left half-made and nothing is posted.
#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "component/import/FileReader.h"
#include "component/import/ImportLog.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/ImportFixture.h"
#include "tests/fixtures/TerminalDropFolder.h"

#include <QFile>

using component::ImportOutcome;
using component::MsgAnswer;

namespace {

// These are the item names of 1001 and 1002 as entries show them. Taken is the sheet line that a
// good row for 1001 at A-01 of storage 1 with count 5 becomes.
const QString Kaffe = QStringLiteral("Kaffe filtermalt 250 g");
const QString Melk = QStringLiteral("Melk lett 1 l");
const QString Taken = QStringLiteral("1001 1/1 (Hovedlager/A-01) 5");
// The message that ends an entry whose count in base units is too large; PastTheRangeInBaseUnits
// expects it.
const QString TooLarge = QString::fromUtf8("Tallet blir for stort (største tall er 922337203685477,5807)");

// One row (or a few) between two good ones, and what becomes of it: the
// lines it adds, and each refused row's entry after "Linje nr.N: ".
struct BadValue {
    // Becomes the test name through nameOf, so it must be unique within one instantiation.
    const char* name;
    // Raw bytes placed between the two good rows; may hold several rows.
    QByteArray rows;
    // The expected sheet line for these rows, empty when none is taken.
    QString taken;
    // Expected entries in order, each without its "Linje nr.N: " prefix.
    QStringList refused;
    MsgAnswer duplicates = MsgAnswer::OK; // the answer when counts repeat at one place
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const BadValue& c, std::ostream* out) { *out << c.name; }

std::string nameOf(const testing::TestParamInfo<BadValue>& info) { return info.param.name; }

// The head and message of an entry.
QString entry(const QString& item, const QString& name, const QString& quantity, const QString& message)
{
    // An entry's head and its message are joined by CRLF and two tabs, as the log writes them.
    return QStringLiteral("varenr: %1, Varenavn: %2, Antall: %3\r\n\t\t%4").arg(item, name, quantity, message);
}
QString unknown(const QString& item, const QString& quantity, const QString& message)
{
    // An unknown item has no name, so that field stays empty.
    return entry(item, QString(), quantity, message);
}
QString kaffe(const QString& quantity, const QString& message) { return entry("1001", Kaffe, quantity, message); }
QString notNumber(const QString& quantity) { return kaffe(quantity, QString::fromUtf8("Antall «%1» er ikke et gyldig tall.").arg(quantity)); }
// Gives only the message; callers wrap it with kaffe, since those rows name item 1001.
QString storageUnknown(const QString& storage) { return "Lager " + storage + " ble ikke funnet i registeret (ukjent lager)."; }
QString belowZero(const QString& quantity) { return kaffe(quantity, QString::fromUtf8("Antall «%1» er mindre enn 0.").arg(quantity)); }

class ImportedValues : public fixtures::ImportTest, public testing::WithParamInterface<BadValue> {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Counted after the base setup, so any posting during the test shows as a difference.
        movementsBefore = company.lineCount();
    }

    // The lines, the refused rows' entries without their line number, and
    // what must hold whatever the rows were.
    void expectOutcome(const ImportOutcome& outcome, const QString& first, const QString& last, const QStringList& lockRun)
    {
        const BadValue& c = GetParam();
        EXPECT_FALSE(outcome.failed);
        // With nothing taken, the join leaves an empty middle line that the replace folds away:
        // "2001…\n\n1002…" becomes "2001…\n1002…".
        EXPECT_EQ(sheetLines(), QStringList({first, c.taken, last}).join('\n').replace("\n\n", "\n"));
        QStringList refused;
        // section(": ", 1) keeps everything after the first ": ". That drops the row number, which
        // varies: the Nul case puts seven padding rows before its row.
        for (const QString& e : outcome.rejectedEntries)
            refused << e.section(": ", 1);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(outcome.rejected, c.refused.size());
        expectSoundLines();
        EXPECT_EQ(company.lineCount(), movementsBefore) << "nothing is posted before a save";
        // Five items before and after: no row text, however it is quoted or shaped, changes the
        // item table.
        EXPECT_EQ(company.scalar("select count(*) from c..varer").toInt(), 5);
        // The lock calls must be exactly those of one run, as the caller gives them.
        EXPECT_EQ(locks, lockRun);
    }

    // Each line has its position, a count and the difference to its book stock.
    void expectSoundLines()
    {
        const auto& k = cols();
        for (int row = 1; row <= lines().RowCount(); ++row) {
            SCOPED_TRACE(row);
            // Every line must point at a stock position above zero, or hold exactly -1.
            const QString position = lines().cell(row, component::SheetLines::StockIdColumn);
            EXPECT_TRUE(component::ToLong(position) > 0 || position == "-1") << position.toStdString();
            const QString count = lines().cell(row, k.count);
            // ASSERT rather than EXPECT, because the next check dereferences the parsed count.
            ASSERT_TRUE(component::ReadTypedCount(count)) << count.toStdString();
            // Checks that differ equals the count minus (inn − out). For example, a count of 5
            // with inn − out of 72 gives −67.
            EXPECT_EQ(component::ToAmount(lines().cell(row, k.differ)),
                      *component::ReadTypedCount(count)
                          - (component::ToAmount(lines().cell(row, k.inn)) - component::ToAmount(lines().cell(row, k.out))));
        }
    }

    // Lives as long as the test; the expected lines write decimals with a comma, so 1.5 appears as
    // "1,5".
    fixtures::DecimalComma comma;
    qint64 movementsBefore = 0;
};

// --- count files: item;location;count;storage, from row 1 ---

class CountFileValues : public ImportedValues {
protected:
    ImportOutcome import(const QByteArray& content)
    {
        // The file is written afresh for each case under the same name.
        const QString path = temp.filePath("telling.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        component::FileReader reader;
        reader.setUs(&us());
        EXPECT_TRUE(reader.ReadFile(path)) << reader.GetError().toStdString();
        // After start row 1, count is in column 3, item in 1, storage in 4 and location in 2,
        // matching item;location;count;storage.
        reader.SetReadValues(1, 3, 1, 4, 2, -1, -1);
        return sheet().p_ImportCountFile(reader);
    }
};

TEST_P(CountFileValues, ABadRowIsRefusedWithItsReasonAndTheOthersAreTaken)
{
    // The case's rows sit between 2001 at B-01 and 1002 at A-02, so a single bad row is file row
    // 2.
    const ImportOutcome outcome = import("2001;B-01;1;1\r\n" + GetParam().rows + "\r\n1002;A-02;2;1\r\n");
    // The counts 1 for 2001 and 2 for 1002 show in base units, as 200 and 24.
    expectOutcome(outcome, "2001 1/3 (Hovedlager/B-01) 200", "1002 1/2 (Hovedlager/A-02) 24",
                  {"take 10002 Innlesing av tellefil", "let go 10002"});
}

// A NUL byte within the first 64 kB makes the file binary: blank rows of
// blanks (no cell past the 64 KiB a cell may hold) put the row past them.
const QByteArray PastTheSample = QByteArray(";;;" + QByteArray(10000, ' ') + "\r\n").repeated(7);

// Blanks around an item are trimmed and the row is taken, but a leading zero makes it unknown. An
// EAN is taken as its item, 1002, whose count 1 becomes 12. Items past 255 characters are cut with
// an ellipsis, and control bytes and NUL show as U+FFFD. In Sql the unquoted field ends at its
// first semicolon. Item "1'" is then followed by location " drop table varer --" and count "A-01",
// so the entry shows "A-01" as the quantity.
INSTANTIATE_TEST_SUITE_P(
    Item, CountFileValues,
    testing::Values(
        BadValue{"Empty", ";A-01;5;1", "", {unknown("", "5", "Varenummer mangler.")}},
        BadValue{"Unknown", "4711;A-01;5;1", "", {unknown("4711", "5", "4711 ble ikke funnet i vareregisteret/ean.")}},
        BadValue{"BlanksAround", " 1001 ;A-01;5;1", Taken, {}},
        BadValue{"LeadingZero", "01001;A-01;5;1", "", {unknown("01001", "5", "01001 ble ikke funnet i vareregisteret/ean.")}},
        BadValue{"Ean", "7038010000012;A-01;1;1", "1002 1/1 (Hovedlager/A-01) 12", {}},
        BadValue{"Long", QByteArray(300, '7') + ";A-01;5;1", "",
                 {unknown(QString(255, '7') + QChar(0x2026), "5",
                          QString(255, '7') + QChar(0x2026) + " ble ikke funnet i vareregisteret/ean.")}},
        BadValue{"ControlCharacter", "10\x01" "01;A-01;5;1", "",
                 {unknown(QString::fromUtf8("10\uFFFD01"), "5", QString::fromUtf8("10\uFFFD01 ble ikke funnet i vareregisteret/ean."))}},
        BadValue{"Nul", PastTheSample + QByteArray("10\0" "01;A-01;5;1", 14), "",
                 {unknown(QString::fromUtf8("10\uFFFD01"), "5", QString::fromUtf8("10\uFFFD01 ble ikke funnet i vareregisteret/ean."))}},
        BadValue{"Quote", "10'01;A-01;5;1", "", {unknown("10'01", "5", "10'01 ble ikke funnet i vareregisteret/ean.")}},
        BadValue{"DoubleQuote", "10\"01;A-01;5;1", "", {unknown("10\"01", "5", "10\"01 ble ikke funnet i vareregisteret/ean.")}},
        // Split at its semicolons, as any row is.
        BadValue{"Sql", "1'; drop table varer --;A-01;5;1", "",
                 {unknown("1'", "A-01", "1' ble ikke funnet i vareregisteret/ean.")}},
        BadValue{"SqlQuoted", "\"1'; drop table varer --\";A-01;5;1", "",
                 {unknown("1'; drop table varer --", "5", "1'; drop table varer -- ble ikke funnet i vareregisteret/ean.")}},
        // One byte that is no UTF-8 makes the file Windows-1252.
        BadValue{"InvalidUtf8", "10\xFF" "01;A-01;5;1", "",
                 {unknown(QString::fromUtf8("10ÿ01"), "5", QString::fromUtf8("10ÿ01 ble ikke funnet i vareregisteret/ean."))}}),
    nameOf);

// A count is read as digits with a decimal comma or point, or with blank digit groups: "1 000"
// gives 1000, and "1.5" and the quoted "1,5" give 1,5. Mixed groups and decimals, units, letters,
// exponents, NaN, inf and values past 64 bits are no number. Any count below zero is refused, but
// "-0" is taken as 0. 922337203685477 fits for 1001, whose count stands as it is in the line. For
// 1002, at 12 to the carton, it is refused with TooLarge.
INSTANTIATE_TEST_SUITE_P(
    Count, CountFileValues,
    testing::Values(
        BadValue{"Empty", "1001;A-01;;1", "", {kaffe("", "Antall mangler.")}},
        BadValue{"Blanks", "1001;A-01;  ;1", "", {kaffe("  ", "Antall mangler.")}},
        BadValue{"Letters", "1001;A-01;abc;1", "", {notNumber("abc")}},
        BadValue{"Unit", "1001;A-01;5 stk;1", "", {notNumber("5 stk")}},
        BadValue{"LetterO", "1001;A-01;1O;1", "", {notNumber("1O")}},
        BadValue{"TwoSigns", "1001;A-01;--3;1", "", {notNumber("--3")}},
        BadValue{"HugeExponent", "1001;A-01;1e400;1", "", {notNumber("1e400")}},
        BadValue{"TinyExponent", "1001;A-01;1e-400;1", "", {notNumber("1e-400")}},
        BadValue{"NaN", "1001;A-01;NaN;1", "", {notNumber("NaN")}},
        BadValue{"Infinity", "1001;A-01;inf;1", "", {notNumber("inf")}},
        BadValue{"PastInt64", "1001;A-01;9223372036854775808;1", "", {notNumber("9223372036854775808")}},
        BadValue{"HugeNegative", "1001;A-01;-99999999999999999999;1", "", {notNumber("-99999999999999999999")}},
        BadValue{"DecimalComma", "1001;A-01;\"1,5\";1", "1001 1/1 (Hovedlager/A-01) 1,5", {}},
        BadValue{"DecimalPoint", "1001;A-01;1.5;1", "1001 1/1 (Hovedlager/A-01) 1,5", {}},
        BadValue{"DigitGroups", "1001;A-01;1 000;1", "1001 1/1 (Hovedlager/A-01) 1000", {}},
        BadValue{"GroupsAndDecimals", "1001;A-01;1.000,5;1", "", {notNumber("1.000,5")}},
        BadValue{"Negative", "1001;A-01;-3;1", "", {belowZero("-3")}},
        BadValue{"NegativeFraction", "1001;A-01;-0,0001;1", "", {belowZero("-0,0001")}},
        BadValue{"MinusZero", "1001;A-01;-0;1", "1001 1/1 (Hovedlager/A-01) 0", {}},
        BadValue{"LargestThatFits", "1001;A-01;922337203685477;1", "1001 1/1 (Hovedlager/A-01) 922337203685477", {}},
        // 12 pieces to the carton: the count in base units is past the range.
        BadValue{"PastTheRangeInBaseUnits", "1002;A-02;922337203685477;1", "",
                 {entry("1002", Melk, "922337203685477",
                        QString::fromUtf8("Antall «922337203685477» kan ikke brukes: ") + TooLarge)}},
        BadValue{"NegativeLargestThatFits", "1001;A-01;-922337203685477;1", "", {belowZero("-922337203685477")}}),
    nameOf);

// An empty storage or storage 0 with no location gives the undefined place "/ (/)". An empty
// storage with location K-01 finds Butikk (2/4). The name Hovedlager and the padded " 1 " both
// give storage 1. Any other value is refused as an unknown storage, even when the location exists
// in another storage. That covers an unknown id, a misspelt name, a negative, a fraction, an id
// past the range and text with quotes.
INSTANTIATE_TEST_SUITE_P(
    Storage, CountFileValues,
    testing::Values(
        // Nothing names a place: the undefined one.
        BadValue{"EmptyWithoutLocation", "1001;;5;", "1001 / (/) 5", {}},
        BadValue{"Zero", "1001;;5;0", "1001 / (/) 5", {}},
        BadValue{"EmptyWithLocation", "1001;K-01;5;", "1001 2/4 (Butikk/K-01) 5", {}},
        BadValue{"Name", "1001;;5;Hovedlager", Taken, {}},
        BadValue{"Blanks", "1001;;5; 1 ", Taken, {}},
        BadValue{"UnknownId", "1001;;5;99", "", {kaffe("5", storageUnknown("99"))}},
        // The count belongs to the storage the row names, not to a location of that name elsewhere.
        BadValue{"UnknownIdWithLocation", "1001;A-01;5;99", "", {kaffe("5", storageUnknown("99"))}},
        BadValue{"UnknownName", "1001;;5;Hovdlager", "", {kaffe("5", storageUnknown("Hovdlager"))}},
        BadValue{"UnknownNameWithLocation", "1001;K-01;5;Hovdlager", "", {kaffe("5", storageUnknown("Hovdlager"))}},
        BadValue{"UnknownNameWithLocationOfAnother", "1001;A-01;5;Butikk Bergn", "",
                 {kaffe("5", storageUnknown("Butikk Bergn"))}},
        BadValue{"Negative", "1001;;5;-1", "", {kaffe("5", storageUnknown("-1"))}},
        BadValue{"NegativeWithLocation", "1001;A-01;5;-1", "", {kaffe("5", storageUnknown("-1"))}},
        BadValue{"Fraction", "1001;;5;1.5", "", {kaffe("5", storageUnknown("1.5"))}},
        BadValue{"PastTheIds", "1001;;5;99999999999", "", {kaffe("5", storageUnknown("99999999999"))}},
        BadValue{"ControlCharacter", "1001;;5;Hoved\x01lager", "",
                 {kaffe("5", storageUnknown(QString::fromUtf8("Hoved\uFFFDlager")))}},
        BadValue{"Sql", "1001;;5;x' or '1'='1", "", {kaffe("5", storageUnknown("x' or '1'='1"))}}),
    nameOf);

// An empty or blank location takes the item's first location in storage 1, A-01. "a-01" is found,
// and the line keeps the file's case. Mottak with no storage is not found. Long names are cut at
// 255 characters with an ellipsis. A doubled quote in a quoted field reads as one quote. The CR
// and the LF inside a quoted field each become U+FFFD, so the entry stays on its lines.
INSTANTIATE_TEST_SUITE_P(
    Location, CountFileValues,
    testing::Values(
        // The item's first location in the storage.
        BadValue{"Empty", "1001;;5;1", Taken, {}},
        BadValue{"Blanks", "1001;   ;5;1", Taken, {}},
        BadValue{"Unknown", "1001;Z-99;5;1", "", {kaffe("5", "Lokasjon Z-99 ble ikke funnet i registeret.")}},
        BadValue{"OtherCase", "1001;a-01;5;1", "1001 1/1 (Hovedlager/a-01) 5", {}},
        BadValue{"NoStorage", "1001;Mottak;5;", "", {kaffe("5", "Lokasjon Mottak ble ikke funnet i registeret.")}},
        BadValue{"Long", "1001;" + QByteArray(300, 'A') + ";5;1", "",
                 {kaffe("5", "Lokasjon " + QString(255, 'A') + QChar(0x2026) + " ble ikke funnet i registeret.")}},
        BadValue{"Quotes", "1001;\"A'0\"\"1\";5;1", "", {kaffe("5", "Lokasjon A'0\"1 ble ikke funnet i registeret.")}},
        BadValue{"ControlCharacter", "1001;A-\x01" "01;5;1", "",
                 {kaffe("5", QString::fromUtf8("Lokasjon A-\uFFFD01 ble ikke funnet i registeret."))}},
        // A quoted field may hold a line break: it must not break the log's lines.
        BadValue{"LineBreak", "1001;\"A-\r\n01\";5;1", "",
                 {kaffe("5", QString::fromUtf8("Lokasjon A-\uFFFD\uFFFD01 ble ikke funnet i registeret."))}}),
    nameOf);

// A row with no item and no count is skipped, even if it names a storage. Too few columns leaves
// the count missing, and extra columns are ignored.
INSTANTIATE_TEST_SUITE_P(
    Row, CountFileValues,
    testing::Values(
        // Nothing in it: passed over, neither taken nor refused.
        BadValue{"Blank", ";;;", "", {}},
        BadValue{"OnlyAStorage", ";;;1", "", {}},
        BadValue{"FewerColumns", "1001;A-01", "", {kaffe("", "Antall mangler.")}},
        BadValue{"MoreColumns", "1001;A-01;5;1;x;y", Taken, {}}),
    nameOf);

// Four rows: a good one, one of separators only, an empty one and an unknown item. Only the first
// and the last are received.
TEST_F(CountFileValues, BlankRowsAreNotReceived)
{
    const ImportOutcome outcome = import("1001;A-01;5;1\r\n;;;\r\n\r\n4711;;1;1\r\n");
    EXPECT_EQ(outcome.received, 2);
    EXPECT_EQ(outcome.rejected, 1);
    ASSERT_EQ(logFiles().size(), 1);
    // The log ends with its summary: 2 received, 1 accepted, 1 rejected.
    EXPECT_TRUE(fixtures::readText(logs.importLogPath(logFiles().first()))
                    .endsWith("Linjer som ble mottatt :\t2\r\nLinjer som ble godkjent:\t1\r\nLinjer som ble avvist   :\t1\r\n"));
}

// --- the hand terminal: ArticleID;Amount;StorageID;Location, trimmed ---

class TerminalValues : public ImportedValues {
protected:
    // Builds a terminal file: a header line, then the case's rows between the same two good rows.
    // The file is dated five minutes back, and fetching it runs the terminal import.
    ImportOutcome fetch(const QByteArray& rows)
    {
        fixtures::TerminalDropFolder drop;
        drop.write("telling.csv", "ArticleID;Amount;StorageID;Location\r\n2001;1;1;B-01\r\n" + rows + "\r\n1002;2;1;A-02\r\n",
                   fixtures::Company::now().addSecs(-300));
        // Only cases that repeat a good count at one place set an answer to the duplicate
        // question. OneGoodOneBad sets none: with its second row refused, it has one good count.
        if (GetParam().duplicates != MsgAnswer::OK)
            ui.answerMsgBox(QString::fromUtf8("Samme varenummer ble funnet flere steder i tellingen!\r\rVil du slå dem sammen "
                                              "(Ja), eller vil du kun bruke siste talte (Nei) ?"),
                            "Duplikater i telling!", GetParam().duplicates);
        return sheet().p_HandTerminal();
    }
};

TEST_P(TerminalValues, ABadRowIsRefusedWithItsReasonAndTheOthersAreTaken)
{
    const ImportOutcome outcome = fetch(GetParam().rows);
    // The terminal import takes the same lock under its own label.
    expectOutcome(outcome, "2001 1/3 (Hovedlager/B-01) 200", "1002 1/2 (Hovedlager/A-02) 24",
                  {"take 10002 Innlesing av tellefil fra terminal", "let go 10002"});
}

// The terminal's columns are ArticleID;Amount;StorageID;Location, and a row's fields are checked
// as in count files. Blanks around the item are trimmed. Control bytes inside or at the end of the
// item show as U+FFFD, and the item stays unknown. A storage that is text, negative or unknown is
// refused even when the location exists.
INSTANTIATE_TEST_SUITE_P(
    Fields, TerminalValues,
    testing::Values(
        BadValue{"ItemBlanksAround", "  1001 ;5;1;A-01", Taken, {}},
        BadValue{"ItemControlCharacter", "10\x02" "01;5;1;A-01", "",
                 {unknown(QString::fromUtf8("10\uFFFD01"), "5", QString::fromUtf8("10\uFFFD01 ble ikke funnet i vareregisteret/ean."))}},
        // The received table's own separator, at the end of a value the terminal trims.
        BadValue{"ItemSeparatorCharacter", "1001\x06;5;1;A-01", "",
                 {unknown(QString::fromUtf8("1001\uFFFD"), "5", QString::fromUtf8("1001\uFFFD ble ikke funnet i vareregisteret/ean."))}},
        BadValue{"CountEmpty", "1001;;1;A-01", "", {kaffe("", "Antall mangler.")}},
        BadValue{"CountLetters", "1001;abc;1;A-01", "", {notNumber("abc")}},
        BadValue{"CountWithUnit", "1001;5 stk;1;A-01", "", {notNumber("5 stk")}},
        BadValue{"CountNegative", "1001;-3;1;A-01", "", {belowZero("-3")}},
        BadValue{"StorageText", "1001;5;abc;", "", {kaffe("5", storageUnknown("abc"))}},
        BadValue{"StorageNegative", "1001;5;-3;", "", {kaffe("5", storageUnknown("-3"))}},
        BadValue{"StorageUnknownWithLocation", "1001;5;Finnes ikke;A-01", "", {kaffe("5", storageUnknown("Finnes ikke"))}},
        BadValue{"StorageUnknownIdWithLocation", "1001;5;99;A-01", "", {kaffe("5", storageUnknown("99"))}},
        BadValue{"LocationUnknown", "1001;5;1;Z-99", "", {kaffe("5", "Lokasjon Z-99 ble ikke funnet i registeret.")}},
        BadValue{"FewerColumns", "1001", "", {kaffe("", "Antall mangler.")}}),
    nameOf);

// Yes merges the good counts: 3 + 4 = 7 and 99 + 4 = 103. No keeps the last good count, 4. A
// refused row plays no part in either. " 1001" and "1001 " trim to one item, so their counts merge
// to 7.
INSTANTIATE_TEST_SUITE_P(
    Repeated, TerminalValues,
    testing::Values(
        // A count that is no number is not merged as 0, nor stands for the counts before it.
        BadValue{"MergedPastABadCount", "1001;3;1;A-01\r\n1001;abc;1;A-01\r\n1001;4;1;A-01",
                 "1001 1/1 (Hovedlager/A-01) 7", {notNumber("abc")}, MsgAnswer::Yes},
        BadValue{"LastPastABadCount", "1001;3;1;A-01\r\n1001;4;1;A-01\r\n1001;abc;1;A-01",
                 "1001 1/1 (Hovedlager/A-01) 4", {notNumber("abc")}, MsgAnswer::No},
        BadValue{"OneGoodOneBad", "1001;3;1;A-01\r\n1001;abc;1;A-01", "1001 1/1 (Hovedlager/A-01) 3", {notNumber("abc")}},
        // A count below zero neither lowers the sum nor stands as the last count.
        BadValue{"MergedPastANegativeCount", "1001;99;1;A-01\r\n1001;-3;1;A-01\r\n1001;4;1;A-01",
                 "1001 1/1 (Hovedlager/A-01) 103", {belowZero("-3")}, MsgAnswer::Yes},
        BadValue{"LastPastANegativeCount", "1001;99;1;A-01\r\n1001;4;1;A-01\r\n1001;-3;1;A-01",
                 "1001 1/1 (Hovedlager/A-01) 4", {belowZero("-3")}, MsgAnswer::No},
        BadValue{"OneGoodOneNegative", "1001;99;1;A-01\r\n1001;-3;1;A-01", "1001 1/1 (Hovedlager/A-01) 99",
                 {belowZero("-3")}},
        // Blanks around the item do not hide a repeat.
        BadValue{"BlanksAroundTheItem", " 1001;3;1;A-01\r\n1001 ;4;1;A-01", "1001 1/1 (Hovedlager/A-01) 7", {},
                 MsgAnswer::Yes}),
    nameOf);

} // namespace
