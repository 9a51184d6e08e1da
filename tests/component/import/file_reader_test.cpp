/*
 * Tests FileReader, which loads a delimited count file or a spreadsheet and gives cell values by
 * column role once SetReadValues has mapped the start row and columns. Without a session the
 * reader refuses to read and keeps a not-initialized error, so setUs must come before ReadFile and
 * ReadFile before SetReadValues. The fixture binds a reader to the company session and writes
 * count files with item, location, count and storage in columns 1 to 4. Other tests cover a
 * constant storage looked up by id in m_storageData, the reader's message for a missing file,
 * Reset, and host readers that cannot be made or that throw.
 */
#include "component/import/FileReader.h"
#include "host/core/Error.h"
#include "host/stock/qf_lagerAdm.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using component::ColType;
using component::FileReader;

namespace {

// Compared verbatim, so any change to the reader's wording must be made here too.
const QString NotInitialized = "Reader is not initialized. Make sure that connection is set on the object (us)";

TEST(FileReaderWithoutSession, AnswersFalseAndSaysTheReaderIsNotInitialized)
{
    // A reader with no session starts with an empty error; the failed read sets NotInitialized,
    // and later queries return 0 or "" without changing it.
    FileReader reader;
    EXPECT_EQ(reader.GetError(), "");
    EXPECT_FALSE(reader.ReadFile(fixtures::testFile("telling.csv")));
    EXPECT_EQ(reader.GetError(), NotInitialized);
    EXPECT_EQ(reader.Rowcount(), 0);
    EXPECT_EQ(reader.GetColValue(1, 1), "");
    EXPECT_EQ(reader.GetError(), NotInitialized);

    // Setting a null session replaces the error with the initialization failure.
    reader.setUs(nullptr);
    EXPECT_EQ(reader.GetError(), "p_InitReader failed: No connection");
}

class FileReaderTest : public fixtures::CompanyTest {
protected:
    // Each test's reader is bound before the test body runs, so tests can call ReadFile directly.
    FileReaderTest() { reader.setUs(&us()); }

    // A count file of `rows` rows: item 100+n, count n, location L-n, storage S-n.
    QString countFile(int rows)
    {
        // With rows = 2 the text is "101;L-1;1;S-1\r\n102;L-2;2;S-2\r\n": column 1 item, 2
        // location, 3 count, 4 storage.
        QByteArray text;
        for (int n = 1; n <= rows; ++n)
            text += QByteArray::number(100 + n) + ";L-" + QByteArray::number(n) + ";" + QByteArray::number(n) + ";S-"
                    + QByteArray::number(n) + "\r\n";
        // The name is fixed, so a second call in one test overwrites the first file.
        const QString path = dir.filePath("telling.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    FileReader reader;
};

TEST_F(FileReaderTest, DataRowsStartAtTheStartRow)
{
    ASSERT_TRUE(reader.ReadFile(countFile(10))) << reader.GetError().toStdString();
    EXPECT_EQ(reader.GetError(), "");
    // From the checks below, the arguments are start row 2, count column 3, item column 1, storage
    // column 4 and location column 2; Rowcount is 10 - 2 + 1 = 9, and data row 1 is file row 2.
    reader.SetReadValues(2, 3, 1, 4, 2);
    EXPECT_EQ(reader.Rowcount(), 9);
    EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 1), "102");
    EXPECT_EQ(reader.GetColValueType(ColType::counted, 1), "2");
    EXPECT_EQ(reader.GetColValueType(ColType::Location, 1), "L-2");
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 9), "S-10");
    // A ColType outside the four mapped roles gives "-1".
    EXPECT_EQ(reader.GetColValueType(static_cast<ColType>(7), 1), "-1");
    // GetColValue takes the raw file row and ignores the start row: file row 10 holds "110", and
    // row 11 is past the end, giving "".
    EXPECT_EQ(reader.GetColValue(10, 1), "110");
    EXPECT_EQ(reader.GetColValue(11, 1), "");
}

TEST_F(FileReaderTest, ConstantStorageByItsNameInTheStorageListAndConstantLocation)
{
    ASSERT_TRUE(reader.ReadFile(countFile(3)));
    // Storage and location columns are -1, with constant storage id 2 and constant location 4; the
    // storage is resolved by id only once m_storageData holds a list.
    reader.SetReadValues(1, 3, 1, -1, -1, 2, 4);
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 1), "-1") << "no storage list yet";
    auto storages = us().create<host::qf_LagerAdmlib::qf_lagerAdm>("qf_LagerAdmlib.qf_lagerAdm");
    reader.m_storageData.SetContents(storages->getlist());
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(reader.GetColValueType(ColType::Storage, row), "Butikk");
        EXPECT_EQ(reader.GetColValueType(ColType::Location, row), "4");
    }
    // Without a seventh argument the constant location is not set, so it reads "-1" as well.
    reader.SetReadValues(1, 3, 1, -1, -1, 9);
    EXPECT_EQ(reader.GetColValueType(ColType::Storage, 1), "-1") << "storage 9 is not in the list";
    EXPECT_EQ(reader.GetColValueType(ColType::Location, 1), "-1");
}

TEST_F(FileReaderTest, SpreadsheetFilesReadThroughTheHostReader)
{
    // The same mapping as the CSV test gives five data rows starting at the spreadsheet's second
    // row, and non-ASCII text comes through intact.
    ASSERT_TRUE(reader.ReadFile(fixtures::testFile("telling.xlsx")));
    reader.SetReadValues(2, 3, 1, 4, 2);
    EXPECT_EQ(reader.Rowcount(), 5);
    EXPECT_EQ(reader.GetColValueType(ColType::ITEMID, 2), "7038010000012");
    EXPECT_EQ(reader.GetColValueType(ColType::Location, 2), QString::fromUtf8("Kjølerom Æ"));
}

TEST_F(FileReaderTest, AnUnreadableFileGivesTheReadersMessage)
{
    const QString path = dir.filePath("mangler.csv");
    EXPECT_FALSE(reader.ReadFile(path));
    EXPECT_EQ(reader.GetError(), "Filen " + path + " kunne ikke leses: filen finnes ikke.");
    // A later successful read clears the earlier error.
    ASSERT_TRUE(reader.ReadFile(countFile(2)));
    EXPECT_EQ(reader.GetError(), "");
}

TEST_F(FileReaderTest, ResetEmptiesTheErrorAndTheSpareTable)
{
    // A reader with no session fails its read; Reset then clears both that error and the cells put
    // into m_data.
    FileReader unset;
    unset.ReadFile("x.csv");
    unset.m_data.SetTextArray(1, 1, "x");
    unset.Reset();
    EXPECT_EQ(unset.GetError(), "");
    EXPECT_EQ(unset.m_data.RowCount(), 0);
}

// The host's reader, replaced through the session's bridge.
class FailingReader : public host::DotNetObject {
public:
    QVariant InvokeMethod(const QString& method, const host::QelValues&) override
    {
        // Every call into this reader throws, naming the method called.
        throw host::Error(QStringLiteral("Leseren feilet i ") + method);
    }
};

TEST_F(FileReaderTest, AReaderThatCannotBeMadeLeavesItsReasonAsTheError)
{
    // A factory that returns nullptr makes setUs record the creation failure, but a later ReadFile
    // still reports NotInitialized.
    us().NetBridge().registerClass("Qel.QelFileHelpers.QelFileReader", [] { return nullptr; });
    FileReader without;
    without.setUs(&us());
    EXPECT_EQ(without.GetError(),
              "Kan ikke opprette objektet Qel.QelFileHelpers.QelFileReader fra \\QelAssemblies\\Qel.FileHelpers.dll");
    EXPECT_FALSE(without.ReadFile(countFile(1)));
    EXPECT_EQ(without.GetError(), NotInitialized);
}

TEST_F(FileReaderTest, AFailureInsideTheReaderReachesTheCaller)
{
    // FileReader does not catch host errors: both ReadFile and GetColValue pass them to the
    // caller.
    us().NetBridge().registerClass("Qel.QelFileHelpers.QelFileReader", [] { return std::make_unique<FailingReader>(); });
    FileReader failing;
    failing.setUs(&us());
    EXPECT_THROW(failing.ReadFile(countFile(1)), host::Error);
    EXPECT_THROW(failing.GetColValue(1, 1), host::Error);
}

} // namespace
