/*
 * Tests qHandTerminal, which reads the count files a hand terminal leaves in a drop folder and
 * archives those it took. FetchData merges every regular count file with content, oldest
 * modification first, into one text table with a header of the known fields present; files without
 * field names use the column order from the terminal settings. Files changed within the settle
 * time, links, FIFOs and other non-regular entries are left out and named in notices.
 * delHandterminalFile then moves only the files recorded by fetchedFiles into the archive folder
 * under time-stamped names, and only if they are unchanged since read. Settings are kept under a
 * temporary directory named by STORAGECOUNT_CONFIG_DIR.
 */
#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/DropFolder.h"
#include "host/terminal/TerminalSettings.h"
#include "host/terminal/qHandTerminal.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/TerminalDropFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

using host::terminal::qHandTerminal;
using host::text::TextTable;

namespace {

// Modification times on one fixed day at 09:minute, so files can be ordered by the minute given.
QDateTime at(int minute) { return QDateTime(QDate(2024, 5, 6), QTime(9, minute)); }

// The received table as "a|b|c" rows, for comparing whole.
QStringList rowsOf(const QString& received)
{
    // TextTable rows are counted from 1, row 1 holding the field names; fields are joined by
    // QChar(6), shown here as '|'.
    const TextTable table(received);
    QStringList rows;
    for (int r = 1; r <= table.RowCount(); ++r)
        rows << table.RowText(r).replace(QChar(6), QLatin1Char('|'));
    return rows;
}

class HandTerminalTest : public ::testing::Test {
protected:
    // The previous STORAGECOUNT_CONFIG_DIR is kept so the destructor can restore it, or unset it
    // when it was empty.
    HandTerminalTest() : m_oldRoot(qgetenv("STORAGECOUNT_CONFIG_DIR"))
    {
        // Settings written during the test go to this test's temporary directory and vanish with
        // it.
        qputenv("STORAGECOUNT_CONFIG_DIR", m_settings.path().toUtf8());
        drop = std::make_unique<fixtures::TerminalDropFolder>();
    }
    ~HandTerminalTest() override
    {
        if (m_oldRoot.isEmpty())
            qunsetenv("STORAGECOUNT_CONFIG_DIR");
        else
            qputenv("STORAGECOUNT_CONFIG_DIR", m_oldRoot);
    }
    // Loads the stored settings, changes one value and saves, so the next FetchData reads the new
    // order; an empty entry between commas marks a column to skip.
    void setColumnOrder(const QString& order)
    {
        host::settings::SettingsStore store;
        auto settings = host::terminal::TerminalSettings::load(store);
        settings.columnOrder = order.split(QLatin1Char(','));
        settings.save(store);
    }
    // Files whose last change is more recent than this many seconds are left for a later fetch.
    void setSettleSeconds(int seconds)
    {
        host::settings::SettingsStore store;
        auto settings = host::terminal::TerminalSettings::load(store);
        settings.settleSeconds = seconds;
        settings.save(store);
    }
    // The notices of the last fetch and archiving, one line.
    QString notices() { return terminal.takeNotices().join(QLatin1Char('\n')); }

    QTemporaryDir m_settings;
    QByteArray m_oldRoot;
    std::unique_ptr<fixtures::TerminalDropFolder> drop;
    qHandTerminal terminal;
};

TEST_F(HandTerminalTest, FilesAreReadInTheOrderTheTerminalWroteThem)
{
    // a.csv and b.csv share a modification time; the expected rows put a.csv first, so ties are
    // broken by name.
    drop->write("b.csv", "ArticleID;Amount\n1001;2\n", at(5));
    drop->write("a.csv", "ArticleID;Amount\n1001;3\n", at(5));
    drop->write("c.csv", "ArticleID;Amount\n2001;1\n", at(1));
    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount", "2001|1", "1001|3", "1001|2"}));
    EXPECT_EQ(terminal.fetchedFiles().size(), 3);
    EXPECT_TRUE(terminal.fetchedFiles()[0].endsWith("c.csv"));
    EXPECT_TRUE(terminal.fetchedFiles()[2].endsWith("b.csv"));
}

TEST_F(HandTerminalTest, FieldNamesOfEachFileMapItsColumns)
{
    // Any order, any case, the Norwegian names; fields of one file are
    // empty in the rows of another.
    drop->write("1.csv", "Antall;VARENR;Lokasjon\n3;1001;A-01\n", at(1));
    // Tab- and comma-separated files are read too; the unknown column x is dropped from the merged
    // table.
    drop->write("2.txt", "articleid\tamount\tstorageid\n2001\t4\t1\n", at(2));
    drop->write("3.csv", "x,ArticleID,Amount\nignored,1002,5\n", at(3));
    // The header holds the known fields in a fixed order, not the order the files first named
    // them.
    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount|StorageID|Location", "1001|3||A-01",
                                                         "2001|4|1|", "1002|5||"}));
}

TEST_F(HandTerminalTest, AFileWithoutFieldNamesTakesTheColumnOrder)
{
    // Without field names and with no column order set, the columns are read as ArticleID, then
    // Amount.
    drop->write("a.dat", "1001;7\n2001;8\n", at(1));
    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount", "1001|7", "2001|8"}));

    // The empty second name makes the second column skipped, so x is not read.
    setColumnOrder("Location,,ArticleID,Amount");
    drop->write("a.dat", "A-01;x;1001;7\n", at(1));
    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount|Location", "1001|7|A-01"}));
}

TEST_F(HandTerminalTest, TheEncodingsOfACountFileWork)
{
    // Windows-1252 without a mark, UTF-8 with one.
    drop->write("ansi.csv", "ArticleID;Amount;Location\n1001;1;G\xE5rd\n", at(1));
    drop->write("utf8.csv", "\xEF\xBB\xBF" "ArticleID;Amount;Location\n1002;2;\xC3\x98st\n", at(2));
    // The header is written once even though both files carry it.
    EXPECT_EQ(rowsOf(terminal.FetchData()),
              (QStringList{"ArticleID|Amount|Location", QString::fromUtf8("1001|1|Gård"), QString::fromUtf8("1002|2|Øst")}));
}

TEST_F(HandTerminalTest, OnlyCountFilesWithContentAreRead)
{
    drop->write("empty.csv", "", at(1));                                  // still being written
    drop->write("notes.doc", "ArticleID;Amount\n9;9\n", at(1));           // not a count file
    drop->write("blank.csv", "ArticleID;Amount\n;\n1001;1\n \n", at(2)); // rows without values
    QDir(drop->path()).mkpath("arkiv");
    drop->write("arkiv/old.csv", "ArticleID;Amount\n9;9\n", at(1)); // taken before
    // Only blank.csv contributes, and only its row with values; the file in the arkiv subfolder is
    // not read again.
    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount", "1001|1"}));
    EXPECT_EQ(terminal.fetchedFiles().size(), 1);
}

TEST_F(HandTerminalTest, NoFolderOrNoFilesGivesOnlyTheFieldNames)
{
    // With nothing to read, the table still has its header row.
    EXPECT_EQ(rowsOf(terminal.FetchData()), QStringList{"ArticleID|Amount"});
    host::settings::SettingsStore store;
    host::terminal::TerminalSettings settings;
    settings.folder = drop->path() + "/gone";
    settings.save(store);
    EXPECT_EQ(rowsOf(terminal.FetchData()), QStringList{"ArticleID|Amount"});
    // A missing folder makes FetchData return only the header, while countWaiting reports the
    // error.
    EXPECT_EQ(host::terminal::countWaiting(settings).error.isEmpty(), false);
    settings.folder.clear();
    settings.save(store);
    EXPECT_EQ(rowsOf(terminal.FetchData()), QStringList{"ArticleID|Amount"});
}

TEST_F(HandTerminalTest, AFileThatCannotBeReadIsAnErrorNamingIt)
{
    drop->write("a.csv", "ArticleID;Amount\n1001;1\n", at(1));
    // A file that starts like a workbook but cannot be read as one.
    drop->write("broken.xlsx", QByteArray("PK\x03\x04", 4) + "not a workbook", at(2));
    try {
        terminal.FetchData();
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_TRUE(e.description().contains("broken.xlsx")) << e.description().toStdString();
    }
    // After the error nothing counts as fetched, not even a.csv, so a following archive step moves
    // nothing.
    EXPECT_TRUE(terminal.fetchedFiles().isEmpty());
}

TEST_F(HandTerminalTest, AnUnknownSourceIsRefused)
{
    terminal.setSourceId(3);
    EXPECT_THROW(terminal.FetchData(), host::Error);
}

// The cradle appends a row every 10 ms: nothing of the file is taken while
// it is written, and once it has settled every row is.
TEST_F(HandTerminalTest, AFileStillBeingWrittenIsNeitherTakenNorArchived)
{
    constexpr int Rows = 200;
    const QString path = QDir(drop->path()).filePath("tellinger.csv");
    // Set after the first row is flushed, or on failure so the wait below cannot hang.
    std::atomic<bool> started = false;
    std::thread cradle([&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            ADD_FAILURE() << file.errorString().toStdString();
            started = true;
            return;
        }
        file.write("ArticleID;Amount\r\n");
        for (int i = 0; i < Rows; ++i) {
            // The rows have different item numbers, so each one appears as its own row in the
            // table.
            file.write(QByteArray::number(1000 + i) + ";1\r\n");
            file.flush();
            started = true;
            QThread::msleep(10);
        }
    });
    while (!started)
        QThread::msleep(1);
    // 300 ms in, the file has changed within the default settle time of 5 seconds.
    QThread::msleep(300);
    EXPECT_EQ(rowsOf(terminal.FetchData()), QStringList{"ArticleID|Amount"});
    const QString said = notices();
    EXPECT_TRUE(said.startsWith("Filen tellinger.csv ble endret for mindre enn 5 sekunder siden og kan være under "
                                "skriving; den blir liggende til neste innlesing."))
        << said.toStdString();
    // A file not taken is not archived either.
    terminal.delHandterminalFile(false, true);
    // The cradle has finished writing before the settle time is turned off, so the whole file is
    // read.
    cradle.join();
    EXPECT_EQ(drop->waiting(), QStringList{"tellinger.csv"});
    EXPECT_TRUE(drop->archived().isEmpty());

    // Settled (here at once): all of it.
    setSettleSeconds(0);
    // 200 rows plus the header row.
    EXPECT_EQ(rowsOf(terminal.FetchData()).size(), Rows + 1);
    terminal.delHandterminalFile(false, true);
    EXPECT_EQ(notices(), QString());
    EXPECT_TRUE(drop->waiting().isEmpty());
    EXPECT_EQ(drop->archived().size(), 1);
}

TEST_F(HandTerminalTest, AFileIsTakenOnceItHasNotChangedForTheSettleTime)
{
    const struct {
        int ageSeconds;
        int settleSeconds;
        bool taken;
    } cases[] = {{0, 5, false}, {4, 5, false}, {6, 5, true}, {0, 0, true}, {30, 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.ageSeconds << " settle " << c.settleSeconds);
        setSettleSeconds(c.settleSeconds);
        drop->write("a.csv", "ArticleID;Amount\n1001;1\n", QDateTime::currentDateTime().addSecs(-c.ageSeconds));
        // A file not taken leaves only the header row and a notice.
        EXPECT_EQ(rowsOf(terminal.FetchData()).size(), c.taken ? 2 : 1);
        EXPECT_EQ(notices().isEmpty(), c.taken);
    }
}

// What was read is what is archived: a file changed after it was read stays,
// and the run says so.
TEST_F(HandTerminalTest, AFileChangedAfterItWasReadIsNotArchived)
{
    const struct {
        const char* what;
        QByteArray content;
        QDateTime modified;
    } cases[] = {
        {"a row appended", "ArticleID;Amount\n1001;1\n1002;5\n", at(1)},
        {"a value changed, same size and time", "ArticleID;Amount\n1001;9\n", at(1)},
        {"written again as it was, later", "ArticleID;Amount\n1001;1\n", at(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh drop folder for each case, so an earlier case's file is not in the way.
        fixtures::TerminalDropFolder folder;
        folder.write("a.csv", "ArticleID;Amount\n1001;1\n", at(1));
        EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount", "1001|1"}));
        // The file is changed after it was read; the second case keeps size and time, so the check
        // must look at the content.
        folder.write("a.csv", c.content, c.modified);
        terminal.delHandterminalFile(false, true);
        EXPECT_EQ(folder.waiting(), QStringList{"a.csv"});
        EXPECT_TRUE(folder.archived().isEmpty());
        EXPECT_TRUE(notices().startsWith("Filen a.csv er endret etter at den ble lest, og ble ikke arkivert"));
    }
}

// Links, FIFOs and other entries that are not regular files are named and
// left alone: a link is neither followed nor moved, a FIFO never waited on.
TEST_F(HandTerminalTest, OnlyRegularFilesAreReadAndArchived)
{
    // The first link points to a file outside the drop folder; the second points to nothing.
    QTemporaryDir elsewhere;
    const QString secret = QDir(elsewhere.path()).filePath("passwd");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("root;0\n");
    file.close();
    const QDir folder(drop->path());
    ASSERT_TRUE(QFile::link(secret, folder.filePath("lenke.csv")));
    ASSERT_TRUE(QFile::link(folder.filePath("borte"), folder.filePath("borte.csv")));
    // A FIFO: reading it would block until a writer came.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("ror.csv")).constData(), 0600), 0);
    drop->write("a.csv", "ArticleID;Amount\n1001;1\n", at(1));

    EXPECT_EQ(rowsOf(terminal.FetchData()), (QStringList{"ArticleID|Amount", "1001|1"}));
    EXPECT_EQ(terminal.fetchedFiles().size(), 1);
    terminal.delHandterminalFile(false, true);
    const QString said = notices();
    EXPECT_TRUE(said.contains("lenke.csv er en symbolsk lenke, ikke en fil, og ble ikke lest.")) << said.toStdString();
    EXPECT_TRUE(said.contains("borte.csv er en symbolsk lenke")) << said.toStdString();
    EXPECT_TRUE(said.contains("ror.csv er ikke en vanlig fil")) << said.toStdString();
    EXPECT_EQ(drop->archived().size(), 1);
    for (const char* name : {"lenke.csv", "borte.csv", "ror.csv"})
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink() || QFileInfo::exists(folder.filePath(name))) << name;
    // The link's target is still where it was, so the link was neither followed nor moved.
    EXPECT_TRUE(QFileInfo::exists(secret));
}

TEST_F(HandTerminalTest, TakenFilesMoveToTheArchiveWithATimeStamp)
{
    drop->write("a.csv", "ArticleID;Amount\n1001;1\n", at(1));
    drop->write("b.txt", "ArticleID;Amount\n1001;1\n", at(2));
    terminal.FetchData();
    drop->write("c.csv", "ArticleID;Amount\n1001;1\n", at(3)); // came after the fetch
    terminal.delHandterminalFile(false, true);
    // Only files recorded by the fetch are archived; c.csv came later and stays.
    EXPECT_EQ(drop->waiting(), QStringList{"c.csv"});
    const QStringList archived = drop->archived();
    ASSERT_EQ(archived.size(), 2);
    // The archived name is the file's base name, an underscore and a date-time stamp of eight
    // digits, a dash and six digits, with the extension kept.
    EXPECT_TRUE(QRegularExpression("^a_\\d{8}-\\d{6}\\.csv$").match(archived[0]).hasMatch()) << archived[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^b_\\d{8}-\\d{6}\\.txt$").match(archived[1]).hasMatch()) << archived[1].toStdString();
}

TEST_F(HandTerminalTest, AnArchivedFileIsNeverOverwritten)
{
    const QDateTime stamp(QDate(2024, 5, 6), QTime(14, 5, 9));
    for (int i = 0; i < 3; ++i) {
        const QString path = drop->write("a.csv", QByteArray::number(i), at(1));
        // Each archive call uses the same stamp; an empty result means the file was archived.
        EXPECT_TRUE(host::terminal::archiveFiles({host::terminal::FileStamp::of(path)}, stamp).isEmpty());
    }
    EXPECT_EQ(drop->archived(),
              (QStringList{"a_20240506-140509.csv", "a_20240506-140509_2.csv", "a_20240506-140509_3.csv"}));
}

TEST_F(HandTerminalTest, FilesStayWhenRowsWereRejectedAndTheSheetHasNoLines)
{
    struct Case {
        bool rejected;
        bool hasLines;
        bool archived;
    };
    // Files stay only when rows were rejected and the sheet got no lines; in the other two cases
    // they are archived.
    for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        fixtures::TerminalDropFolder folder;
        folder.write("a.csv", "ArticleID;Amount\n1001;1\n", at(1));
        terminal.FetchData();
        terminal.delHandterminalFile(c.rejected, c.hasLines);
        EXPECT_EQ(folder.waiting().isEmpty(), c.archived) << c.rejected << c.hasLines;
        EXPECT_EQ(folder.archived().size(), c.archived ? 1 : 0) << c.rejected << c.hasLines;
    }
}

TEST_F(HandTerminalTest, WaitingCountsFilesAndRows)
{
    drop->write("a.csv", "ArticleID;Amount\n1001;1\n1002;2\n", at(1));
    drop->write("b.csv", "1001;1\n", at(2));
    const auto waiting = host::terminal::countWaiting(
        host::terminal::TerminalSettings::load(host::settings::SettingsStore()));
    EXPECT_EQ(waiting.files, 2);
    // The header of a.csv is not counted, and b.csv without field names adds its single row: 2 + 1
    // = 3.
    EXPECT_EQ(waiting.rows, 3);
    EXPECT_TRUE(waiting.error.isEmpty());
}

} // namespace
