/*
 * Tests QelFileReader, which opens a count file (CSV or text in several encodings, xlsx, ods or
 * xls), detects the kind from the content, and then answers the row count and each cell's text by
 * row and column, with empty text outside the table. The fixture sets a comma decimal separator
 * for every test and restores the previous NumberFormat afterwards, because spreadsheet numbers
 * are rendered through it. Helpers write bytes into a temporary directory, build quoted CSV text,
 * and show a reader's rows as pipe-joined lines. Failure tests require OpenFile to return false,
 * drop any earlier table and leave a message naming the file, including limits on cell size,
 * unpacked size and row count.
 */
#include "host/core/Error.h"
#include "host/core/NumberFormat.h"
#include "host/filereader/QelFileReader.h"
#include "host/filereader/CellNumber.h"
#include "tests/fixtures/CountFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using host::filereader::QelFileReader;

namespace {

using Table = std::vector<QStringList>;

// The count file every real spreadsheet file here was made from.
const Table Expected = {
    {"Varenr", "Lokasjon", "Antall", "Lager"},
    {"1001", "A-01", "12", "Hovedlager"},
    {"7038010000012", QString::fromUtf8("Kjølerom Æ"), "2,5", "Butikk"},
    {"2001", "B-01; hylle \"3\"", "400", "Hovedlager"},
    {"1002", "", "-7", "Linje 1\nLinje 2"},
    {"9001", "Frakt"},
};

// Each test gets a fresh temporary directory, which is deleted with the fixture, and a known
// number format.
class FileReaderTest : public ::testing::Test {
protected:
    // Spreadsheet numbers such as 2.5 become "2,5" in Expected only because of this separator.
    FileReaderTest() { host::NumberFormat::setCurrent({QLatin1Char(',')}); }
    ~FileReaderTest() override { host::NumberFormat::setCurrent(saved); }

    // The QFile closes when it goes out of scope, so the bytes are flushed before the returned
    // path is opened. A failed write is reported but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every cell of the table, and empty cells beyond each row's end.
    void expectCells(QelFileReader& reader, const Table& table)
    {
        // ASSERT inside a void helper returns only from the helper; the calling test goes on.
        ASSERT_EQ(reader.GetRowCount(), qint32(table.size())) << reader.GetPreviousErrorMsg().toStdString();
        for (size_t row = 0; row < table.size(); ++row) {
            // Six columns is more than the widest row (four), so cells past each row's end are
            // checked too; QStringList::value gives an empty string there.
            for (int col = 0; col < 6; ++col)
                EXPECT_EQ(reader.GetValue(qint64(row), col), table[row].value(col)) << "row " << row << " col " << col;
        }
        // The first row past the end and a negative row must both read as empty text rather than
        // fail.
        EXPECT_EQ(reader.GetValue(qint64(table.size()), 0), QString());
        EXPECT_EQ(reader.GetValue(-1, 0), QString());
    }

    // Member initialisers run before the constructor body, so this captures the format that was in
    // force before the fixture changed it.
    host::NumberFormat saved = host::NumberFormat::current();
    QTemporaryDir dir;
};

TEST_F(FileReaderTest, EachSpreadsheetFormatReadsToTheSameCells)
{
    // The same count table saved in four formats must read to identical cells.
    for (const char* name : {"telling.csv", "telling.xlsx", "telling.ods", "telling.xls"}) {
        SCOPED_TRACE(name);
        QelFileReader reader;
        ASSERT_TRUE(reader.OpenFile(fixtures::testFile(QString::fromLatin1(name))))
            << reader.GetPreviousErrorMsg().toStdString();
        EXPECT_EQ(reader.GetPreviousErrorMsg(), QString());
        expectCells(reader, Expected);
    }
}

TEST_F(FileReaderTest, TheTypeComesFromTheContentNotTheExtension)
{
    // Each copy gets a misleading extension (an xlsx named .csv, and so on), so only content
    // detection can read them correctly.
    QFile::copy(fixtures::testFile("telling.xlsx"), dir.filePath("telling.csv"));
    QFile::copy(fixtures::testFile("telling.ods"), dir.filePath("telling.txt"));
    QFile::copy(fixtures::testFile("telling.xls"), dir.filePath("telling.xlsx"));
    for (const char* name : {"telling.csv", "telling.txt", "telling.xlsx"}) {
        SCOPED_TRACE(name);
        QelFileReader reader;
        ASSERT_TRUE(reader.OpenFile(dir.filePath(QString::fromLatin1(name))));
        expectCells(reader, Expected);
    }
}

TEST_F(FileReaderTest, CsvExportsOfASpreadsheetProgramInEachEncoding)
{
    Table exported = Expected;
    // Text files keep their cell text as written, so the program's decimal point is not turned
    // into a comma.
    exported[2][2] = "2.5"; // the program wrote its own number format
    for (const char* name : {"telling-cp1252-komma.csv", "telling-utf16-tab.txt", "telling-utf8-pipe.csv"}) {
        SCOPED_TRACE(name);
        QelFileReader reader;
        ASSERT_TRUE(reader.OpenFile(fixtures::testFile(QString::fromLatin1(name))));
        expectCells(reader, exported);
    }
}

// The table as a CSV text: fields quoted where they must be.
QString csvText(const Table& table, QChar delimiter, const QString& lineEnd)
{
    QString text;
    for (const QStringList& row : table) {
        QStringList fields;
        for (QString field : row) {
            // A field is quoted only if it holds the delimiter, a quote, CR or LF; inner quotes
            // are doubled. For example, B-01; hylle "3" with ';' becomes "B-01; hylle ""3""".
            if (field.contains(delimiter) || field.contains('"') || field.contains('\n') || field.contains('\r'))
                field = '"' + field.replace("\"", "\"\"") + '"';
            fields << field;
        }
        text += fields.join(delimiter) + lineEnd;
    }
    return text;
}

TEST_F(FileReaderTest, CsvInEveryEncodingDelimiterAndLineEnd)
{
    struct Encoding {
        const char* name;
        std::function<QByteArray(const QString&)> encode;
    };
    // Each encoding is paired with a function that turns the CSV text into that encoding's bytes.
    const Encoding encodings[] = {
        {"UTF-8", [](const QString& s) { return s.toUtf8(); }},
        {"UTF-8 with BOM", [](const QString& s) { return "\xEF\xBB\xBF" + s.toUtf8(); }},
        {"UTF-16 LE", [](const QString& s) -> QByteArray {
             // Converted here, while the encoder lives (the conversion only points at it).
             QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
             return encoder(s);
         }},
        {"UTF-16 BE", [](const QString& s) -> QByteArray {
             // Converted here, while the encoder lives (the conversion only points at it).
             QStringEncoder encoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
             return encoder(s);
         }},
        // æøå have the same codes in Windows-1252 as in Latin-1.
        {"Windows-1252", [](const QString& s) { return s.toLatin1(); }},
    };
    for (const Encoding& encoding : encodings) {
        for (const QChar delimiter : {QChar(';'), QChar(','), QChar('\t'), QChar('|')}) {
            // CRLF, LF and bare CR. Together with 5 encodings and 4 delimiters this gives 60
            // files, and each must read to Expected.
            for (const QString lineEnd : {"\r\n", "\n", "\r"}) {
                SCOPED_TRACE(std::string(encoding.name) + " delimiter " + QString(delimiter).toStdString() + " line end "
                             + QString::number(lineEnd.size()).toStdString() + (lineEnd == "\r" ? " CR" : ""));
                // The same file name is overwritten on each pass, and a new reader opens it.
                const QString path = write("telling.csv", encoding.encode(csvText(Expected, delimiter, lineEnd)));
                QelFileReader reader;
                ASSERT_TRUE(reader.OpenFile(path)) << reader.GetPreviousErrorMsg().toStdString();
                expectCells(reader, Expected);
            }
        }
    }
}

TEST_F(FileReaderTest, Windows1252BytesOutsideLatin1)
{
    QelFileReader reader;
    // The text is not valid UTF-8 and contains bytes outside Latin-1's printable range, which the
    // expectations require to be decoded as Windows-1252.
    ASSERT_TRUE(reader.OpenFile(write("pris.txt", "Pris \x80;\x93sitat\x94;\xe6\xf8\xe5\xc6\xd8\xc5\n")));
    EXPECT_EQ(reader.GetValue(0, 0), QString::fromUtf8("Pris €"));
    EXPECT_EQ(reader.GetValue(0, 1), QString::fromUtf8("“sitat”"));
    EXPECT_EQ(reader.GetValue(0, 2), QString::fromUtf8("æøåÆØÅ"));
}

// Rows as "a|b" lines; the reader's cells of each row, up to its last non-empty one.
QString shown(const QelFileReader& reader)
{
    // Eight columns cover every case below, and a trailing empty cell adds nothing to the output.
    QStringList rows;
    for (int row = 0; row < reader.GetRowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < 8; ++col)
            cells << reader.GetValue(row, col);
        // Trailing empty cells are trimmed, so a blank row shows as an empty line.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells.join('|');
    }
    return rows.join('\n');
}

TEST_F(FileReaderTest, CsvFieldsAndRows)
{
    // The ";;" line at the end holds only empty cells, so it counts as blank and is dropped with
    // the other trailing blank lines. Blank lines between content rows stay.
    const struct {
        const char* what;
        const char* file;
        const char* rows;
    } cases[] = {
        {"ragged rows: a missing cell reads empty", "a;b;c\nd\ne;f\n", "a|b|c\nd\ne|f"},
        {"no line end after the last row", "a;b\nc;d", "a|b\nc|d"},
        {"blank lines inside stay, those at the end go", "a;b\n\nc;d\n\n;;\n\n", "a|b\n\nc|d"},
        {"header only", "Varenr;Antall\r\n", "Varenr|Antall"},
        {"one column: no delimiter", "1001\n1002\n", "1001\n1002"},
        {"decimal commas do not make the comma the delimiter", "1001;2,5\n1002;3,25\n1003;4\n", "1001|2,5\n1002|3,25\n1003|4"},
        {"quoted: delimiter, doubled quotes, line breaks", "\"a;b\";\"say \"\"hi\"\"\";\"x\r\ny\"\nz\n",
         "a;b|say \"hi\"|x\r\ny\nz"},
        {"empty quoted field", "\"\";b\n", "|b"},
        {"a quote inside an unquoted field is a character", "ab\"c;d\n", "ab\"c|d"},
        {"text after a closing quote is kept", "\"ab\"cd;e\n", "abcd|e"},
        {"tab delimiter with spaces in the fields", "Varenr\tAntall stk\n1001\t5\n", "Varenr|Antall stk\n1001|5"},
        {"a stray control character in a short file is a character of its cell", "10\x01" "01;5\n1002;3\n",
         "10\x01" "01|5\n1002|3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QelFileReader reader;
        // A fresh reader for each case, even though the same file name is reused.
        ASSERT_TRUE(reader.OpenFile(write("fil.csv", c.file))) << reader.GetPreviousErrorMsg().toStdString();
        EXPECT_EQ(shown(reader), QString::fromUtf8(c.rows));
    }
}

TEST_F(FileReaderTest, NumbersOfSpreadsheetsAsTheUserSeesThem)
{
    using host::filereader::cellNumber;
    // Floating-point noise below display precision is rounded away: 11.999999999999998 shows as 12
    // and 0.1+0.2 as 0,3.
    EXPECT_EQ(cellNumber(12.0), "12");
    EXPECT_EQ(cellNumber(11.999999999999998), "12");
    EXPECT_EQ(cellNumber(0.1 + 0.2), "0,3");
    EXPECT_EQ(cellNumber(2.5), "2,5");
    EXPECT_EQ(cellNumber(-7.0), "-7");
    // A 13-digit barcode stays whole, with no exponent and no separators.
    EXPECT_EQ(cellNumber(7038010000012.0), "7038010000012");
    // Small values are written out in full positional form, never as 1E-07.
    EXPECT_EQ(cellNumber(1e-7), "0,0000001");
    // Negative zero shows without a sign.
    EXPECT_EQ(cellNumber(-0.0), "0");
    // The text overload parses exponent notation and passes non-numeric text through unchanged.
    EXPECT_EQ(cellNumber(QStringView(u"1E-3")), "0,001");
    EXPECT_EQ(cellNumber(QStringView(u"ikke tall")), "ikke tall");
    // The separator follows NumberFormat::current(); the fixture's destructor undoes this change.
    host::NumberFormat::setCurrent({QLatin1Char('.')});
    EXPECT_EQ(cellNumber(2.5), "2.5");
}

TEST_F(FileReaderTest, UnreadableFilesGiveAMessageNamingTheFile)
{
    // A fixed seed makes the junk bytes the same on every run.
    QRandomGenerator random(7);
    QByteArray junk(64 * 1024, '\0');
    // size/4 quint32 words fill all 64 KiB.
    random.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
    QDir(dir.path()).mkdir("mappe");
    const QString fifo = dir.filePath("ror.csv");
    // A named pipe. The reader has to refuse it by file type before opening it.
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // One byte over the 64 KiB cell limit.
    const QByteArray tooLong(64 * 1024 + 1, 'x');

    const struct {
        const char* what;
        QString path;
        const char* message;
    } cases[] = {
        {"missing", dir.filePath("finnes-ikke.csv"), "filen finnes ikke."},
        {"a folder", dir.filePath("mappe"), "det er en mappe, ikke en fil."},
        {"empty", write("tom.csv", ""), "filen er tom."},
        // Opening a FIFO without a writer would wait for ever.
        {"a FIFO", fifo, "det er ikke en vanlig fil (men for eksempel en FIFO eller en enhet), og den leses ikke."},
        {"a cell past 64 KiB", write("lang.csv", "1001;4\n1002;" + tooLong + "\n"),
         "linje 2 har et felt som er lengre enn 64 KiB; så lange verdier har ingen tellefil."},
        {"a quoted cell past 64 KiB", write("sitat.csv", "1001;\"" + tooLong + "\"\n"),
         "linje 1 har et felt som er lengre enn 64 KiB"},
        {"a spreadsheet cell past 64 KiB",
         fixtures::writeZip(dir.filePath("lang.xlsx"),
                            {{"xl/workbook.xml", "<workbook/>"},
                             {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>"
                                                          + tooLong + "</t></is></c></row></sheetData></worksheet>"}}),
         "rad 1 i regnearket har en celle som er lengre enn 64 KiB"},
        {"only blank lines", write("blank.csv", "\r\n\r\n\n"), "filen har ingen rader med innhold."},
        {"binary junk", write("junk.csv", junk), "filen inneholder binære data og er ikke en tekstfil."},
        {"an unterminated quote", write("quote.csv", "a;b\nc;\"d\ne;f\n"),
         "et felt på linje 2 begynner med anførselstegn som aldri avsluttes."},
        {"junk behind the zip signature", write("junk.xlsx", "PK\x03\x04" + junk), "men kan ikke åpnes"},
        {"junk behind the Office signature", write("junk.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + junk),
         "Excel 97-2003"},
        {"a zip that is not a spreadsheet",
         fixtures::writeZip(dir.filePath("brev.docx"), {{"word/document.xml", "<w:document/>"}}),
         "filen er en zip-fil, men ikke et regneark (.xlsx eller .ods)."},
        {"an ods-like zip of another kind",
         fixtures::writeZip(dir.filePath("brev.odt"),
                            {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
         "ikke et regneark"},
        {"broken XML in the sheet",
         fixtures::writeZip(dir.filePath("brutt.xlsx"), {{"xl/workbook.xml", "<workbook/>"},
                                                          {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"}}),
         "er ikke gyldig XML"},
        {"a workbook without its sheet", fixtures::writeZip(dir.filePath("uten-ark.xlsx"), {{"xl/workbook.xml", "<workbook/>"}}),
         "regnearket mangler delen xl/worksheets/sheet1.xml."},
        // A tiny file must not fill millions of empty rows.
        {"a row past a spreadsheet's last row",
         fixtures::writeZip(dir.filePath("rad.xlsx"),
                            {{"xl/workbook.xml", "<workbook/>"},
                             {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c><v>1001</v></c></row>"
                                                          "<row r=\"16000000\"><c><v>4</v></c></row></sheetData></worksheet>"}}),
         "regnearket har en rad nummer 16000000, men et regneark har høyst 1048576 rader."},
        {"empty rows repeated past a spreadsheet's last row",
         fixtures::writeZip(dir.filePath("rad.ods"),
                            {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                             {"content.xml",
                              "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                              " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
                              "<office:spreadsheet><table:table><table:table-row table:number-rows-repeated=\"16000000\">"
                              "<table:table-cell/></table:table-row><table:table-row><table:table-cell office:value-type="
                              "\"float\" office:value=\"4\"/></table:table-row></table:table></office:spreadsheet>"
                              "</office:body></office:document-content>"}}),
         "regnearket har for mange rader (over 1048576)."},
    };
    // Every case must fail with the common prefix that names the path, contain its specific
    // reason, and leave an empty table behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QelFileReader reader;
        EXPECT_FALSE(reader.OpenFile(c.path));
        const QString message = reader.GetPreviousErrorMsg();
        // The path in the message uses the platform's native separators.
        EXPECT_TRUE(message.startsWith("Filen " + QDir::toNativeSeparators(c.path) + " kunne ikke leses: ")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_EQ(reader.GetRowCount(), 0);
        EXPECT_EQ(reader.GetValue(0, 0), QString());
    }
    QelFileReader reader;
    // An empty path gets its own message, without the file prefix.
    EXPECT_FALSE(reader.OpenFile(""));
    EXPECT_EQ(reader.GetPreviousErrorMsg(), "Ingen fil er angitt.");
}

TEST_F(FileReaderTest, ACellOfUpTo64KiBIsRead)
{
    // Exactly 64 KiB is accepted, so the limit is inclusive.
    const QByteArray longest(64 * 1024, '7');
    QelFileReader reader;
    ASSERT_TRUE(reader.OpenFile(write("lang.csv", "1001;" + longest + "\n"))) << reader.GetPreviousErrorMsg().toStdString();
    EXPECT_EQ(reader.GetValue(0, 1), QString::fromLatin1(longest));
}

// A crafted .xls makes libfreexl read past a buffer: it reads in a process
// of its own, so this program is unharmed and answers a table or a message.
TEST_F(FileReaderTest, ACraftedXlsThatUpsetsTheLibraryLeavesTheReaderUnharmed)
{
    // Either outcome passes. What matters is that the process survives and any failure is reported
    // in the usual format.
    QelFileReader reader;
    const QString path = fixtures::testFile("freexl-overread.xls");
    if (reader.OpenFile(path)) {
        EXPECT_GT(reader.GetRowCount(), 0);
    } else {
        EXPECT_TRUE(reader.GetPreviousErrorMsg().startsWith("Filen " + QDir::toNativeSeparators(path) + " kunne ikke leses: "))
            << reader.GetPreviousErrorMsg().toStdString();
    }
    // The reader goes on reading sound files.
    ASSERT_TRUE(reader.OpenFile(fixtures::testFile("telling.xls")));
    // The same reader object still works after the bad file.
    EXPECT_GT(reader.GetRowCount(), 1);
}

TEST_F(FileReaderTest, AFailedReadLeavesNothingOfTheFileBefore)
{
    QelFileReader reader;
    // A successful open comes first, so the following failure must clear that table.
    ASSERT_TRUE(reader.OpenFile(fixtures::testFile("telling.xlsx")));
    EXPECT_FALSE(reader.OpenFile(write("tom.csv", "")));
    EXPECT_EQ(reader.GetRowCount(), 0);
    EXPECT_EQ(reader.GetValue(1, 0), QString());
    // A later success clears the previous error message.
    ASSERT_TRUE(reader.OpenFile(fixtures::testFile("telling.ods")));
    EXPECT_EQ(reader.GetPreviousErrorMsg(), QString());
    expectCells(reader, Expected);
}

TEST_F(FileReaderTest, ASheetTooLargeUnpackedIsRefusedBeforeItIsUnpacked)
{
    // 201 MB of spaces pack into a few hundred kilobytes.
    const QByteArray sheet = "<worksheet><sheetData>" + QByteArray(201 * 1024 * 1024, ' ') + "</sheetData></worksheet>";
    // The declared unpacked size in the zip directory is above the limit, so the reader can refuse
    // before inflating anything.
    const QString path = fixtures::writeZip(dir.filePath("stor.xlsx"),
                                            {{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/sheet1.xml", sheet}});
    // The file itself is small, which shows the limit applies to the unpacked size.
    EXPECT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
    QelFileReader reader;
    EXPECT_FALSE(reader.OpenFile(path));
    EXPECT_TRUE(reader.GetPreviousErrorMsg().contains(
        "regnearket er for stort når det pakkes ut (xl/worksheets/sheet1.xml er over 202 MB; grensen er 200 MB)."))
        << reader.GetPreviousErrorMsg().toStdString();
}

TEST_F(FileReaderTest, ASheetWhoseZipDirectoryUnderstatesItsSizeIsStoppedWhileReading)
{
    const QByteArray sheet = "<worksheet><sheetData>" + QByteArray(201 * 1024 * 1024, ' ') + "</sheetData></worksheet>";
    const QString path = fixtures::writeZip(dir.filePath("lyver.xlsx"),
                                            {{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/sheet1.xml", sheet}});
    // The directory now claims 1000 bytes, so the up-front check passes and only counting the
    // inflated bytes can stop the read.
    fixtures::understateZipSizes(path, "xl/worksheets/sheet1.xml", 1000);
    QelFileReader reader;
    EXPECT_FALSE(reader.OpenFile(path));
    const QString message = reader.GetPreviousErrorMsg();
    // The message is matched only up to "over", because the size at which reading stops is not
    // fixed.
    EXPECT_TRUE(message.contains("regnearket er for stort når det pakkes ut (xl/worksheets/sheet1.xml er over"))
        << message.toStdString();
}

TEST_F(FileReaderTest, RepeatedEmptyRowsAndCellsOfAnOdsSheetCostNothing)
{
    // Row 0 holds "a", 16000 repeated empty cells, and 3 at column 16001. Two repeated empty rows
    // follow. Row 3 holds "b  c", then one cell repeated twice whose text:s adds two spaces and
    // whose annotation is not cell text. The last 1048000 empty rows are trailing.
    const QByteArray content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table><table:table-row><table:table-cell office:value-type=\"string\"><text:p>a</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"16000\"/>"
        "<table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>b  c</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\"><text:p>d<text:s text:c=\"2\"/>e"
        "<office:annotation><text:p>notat</text:p></office:annotation></text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
        "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
    const QString path = fixtures::writeZip(dir.filePath("gjentatt.ods"),
                                            {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                             {"content.xml", content}});
    QelFileReader reader;
    ASSERT_TRUE(reader.OpenFile(path)) << reader.GetPreviousErrorMsg().toStdString();
    // Trailing empty rows are not counted, so the huge repeat costs no rows.
    EXPECT_EQ(reader.GetRowCount(), 4);
    EXPECT_EQ(reader.GetValue(0, 0), "a");
    // 1 + 16000 empty cells puts the float at column 16001.
    EXPECT_EQ(reader.GetValue(0, 16001), "3");
    EXPECT_EQ(reader.GetValue(1, 0), "");
    EXPECT_EQ(reader.GetValue(3, 0), "b  c");
    EXPECT_EQ(reader.GetValue(3, 1), "d  e");
    EXPECT_EQ(reader.GetValue(3, 2), "d  e");
}

// Repeat counts as large as a number can be: the cells past the last
// column are left out, and counting on past them must not overflow.
TEST_F(FileReaderTest, RepeatCountsOfAnOdsSheetBeyondAnyLimit)
{
    // Both repeat counts are the largest 64-bit value. Adding them would overflow, so columns have
    // to be capped at 16384 as they are counted, and the cell "b" falls beyond the cap.
    const QByteArray content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table><table:table-row>"
        "<table:table-cell table:number-columns-repeated=\"9223372036854775807\" office:value-type=\"string\">"
        "<text:p>a</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"9223372036854775807\" office:value-type=\"string\">"
        "<text:p>b</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"9223372036854775807\"><table:table-cell/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"9223372036854775807\"><table:table-cell/></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    const QString path = fixtures::writeZip(dir.filePath("uendelig.ods"),
                                            {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                             {"content.xml", content}});
    QelFileReader reader;
    ASSERT_TRUE(reader.OpenFile(path)) << reader.GetPreviousErrorMsg().toStdString();
    // Both repeated row groups hold only empty cells, so after trimming one row is left.
    EXPECT_EQ(reader.GetRowCount(), 1);
    EXPECT_EQ(reader.GetValue(0, 0), "a");
    // Column 16383 is the last one kept; 16384 is past it.
    EXPECT_EQ(reader.GetValue(0, 16383), "a");
    EXPECT_EQ(reader.GetValue(0, 16384), "");
}

TEST_F(FileReaderTest, InlineStringsAndSparseCellsOfAnXlsxSheet)
{
    // Rows 2 and 4 give indexes 1 and 3. B2's rich-text runs are joined and its phonetic run
    // ignored, D2 shows as 1,5, and E2 shows its cached formula result. A4 is shared string 0, C4
    // is a boolean shown as 1, and the empty row 9 is trailing.
    const QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><r><t>Kjøle</t></r><r><t>rom</t></r>"
        "<rPh><t>x</t></rPh></is></c><c r=\"D2\"><v>1.5</v></c><c r=\"E2\" t=\"str\"><f>A1</f><v>ut</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>0</v></c><c r=\"C4\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"9\"/></sheetData></worksheet>";
    // The sheet is found through the workbook relationship rId7 with an absolute target, and the
    // shared strings through a relative target resolved against xl/, not through the default part
    // names.
    const QString path = fixtures::writeZip(
        dir.filePath("glissen.xlsx"),
        {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"Ark\" r:id=\"rId7\" xmlns:r=\"http://schemas.openxmlformats.org/"
                             "officeDocument/2006/relationships\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId7\" Type=\"x/worksheet\" Target=\"/xl/ark/forste.xml\"/>"
          "<Relationship Id=\"rId8\" Type=\"x/sharedStrings\" Target=\"tekster.xml\"/></Relationships>"},
         {"xl/ark/forste.xml", sheet},
         {"xl/tekster.xml", "<sst><si><t>delt</t></si></sst>"}});
    QelFileReader reader;
    ASSERT_TRUE(reader.OpenFile(path)) << reader.GetPreviousErrorMsg().toStdString();
    // Four lines: empty row 0, row 1, empty row 2, row 3.
    EXPECT_EQ(shown(reader), QString::fromUtf8("\n|Kjølerom||1,5|ut\n\ndelt||1"));
}

TEST_F(FileReaderTest, TheBridgeCallsTheReaderByNameWithNamedValues)
{
    // The bridge creates objects from a factory registered under the class name.
    host::NetBridge bridge;
    bridge.registerClass(QelFileReader::ClassName, [] { return std::make_unique<QelFileReader>(); });
    std::unique_ptr<host::DotNetObject> reader =
        bridge.GetV3DotNetObject("\\QelAssemblies\\Qel.FileHelpers.dll", QelFileReader::ClassName);
    // Arguments are passed as named values; "filePath" names OpenFile's parameter.
    EXPECT_TRUE(reader->InvokeMethod("OpenFile", {bridge.NewV3QelValue("filePath", fixtures::testFile("telling.ods"))}).toBool());
    // All six rows of Expected.
    EXPECT_EQ(reader->InvokeMethod("GetRowCount").toInt(), 6);
    EXPECT_EQ(reader->InvokeMethod("GetValue", {bridge.NewV3QelValue("row", 2), bridge.NewV3QelValue("col", 1)}).toString(),
              QString::fromUtf8("Kjølerom Æ"));
    EXPECT_EQ(reader->InvokeMethod("GetPreviousErrorMsg").toString(), QString());
    // A missing "col" argument, an unregistered method and an unknown class each throw
    // host::Error.
    EXPECT_THROW(reader->InvokeMethod("GetValue", {bridge.NewV3QelValue("row", 2)}), host::Error);
    EXPECT_THROW(reader->InvokeMethod("Close"), host::Error);
    EXPECT_THROW(bridge.GetV3DotNetObject("x.dll", "Qel.Annen"), host::Error);
}

} // namespace
