/*
 * Checks `storagecount import`, which reads a count file (a CSV file or an exported workbook)
 * using the columns named by its options. Accepted lines go onto the stored sheet, or are posted
 * at once with --save; rejected lines are printed with a reason and written to a log. import()
 * puts the fixture file path and Columns in front of each call's own options. Results are checked
 * in the printed summary, the log folder, savesheet's line count and the company's book stock read
 * through innMinusUt.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"
#include "tests/fixtures/WorkbookContents.h"

#include "host/core/Amount.h"
#include "host/db/DemoCountLayouts.h"
#include "host/session/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using apptest::Outcome;
using host::Amount;

// Maps item, location, count and storage to columns 1 to 4 of the file.
const QStringList Columns = {"--item-col", "1", "--location-col", "2", "--count-col", "3", "--storage-col", "4"};

// The program on the test's company, with settings and a temporary folder of the test's own.
class ImportCommand : public ::testing::Test {
protected:
    Outcome import(const QString& file, const QStringList& more = {})
    {
        return storagecount(QStringList{"import", fixtures::importFile(file)} + Columns + more);
    }

    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir temp;
    apptest::Program storagecount{company.path(), settings.path(), temp.path()};
};

TEST_F(ImportCommand, ACleanFileIsTakenAndItsLinesWaitOnTheStoredSheet)
{
    // With nothing rejected the summary ends the output, no "Logg:" line is printed and no log
    // file appears.
    const Outcome run = import("all_accepted.csv", {"--double-count", "merge"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("Linjer som ble mottatt :\t3\n"
                                 "Linjer som ble godkjent:\t3\n"
                                 "Linjer som ble avvist   :\t0\n"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Logg:"));
    EXPECT_TRUE(QDir(storagecount.importLogDir()).entryList({"Qel_*"}, QDir::Files).isEmpty());
    // The three accepted lines wait on the stored sheet until savesheet posts them.
    EXPECT_TRUE(storagecount({"savesheet"}).out.startsWith("Lagret telleark: 3 linjer"));
}

TEST_F(ImportCommand, SavedTheBookStockEqualsTheCounts)
{
    // With --save the stock of each position becomes its count and nothing is left waiting.
    const Outcome run = import("all_accepted.csv", {"--double-count", "new", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(5));
    EXPECT_EQ(company.innMinusUt(4), Amount::fromUnits(400)); // 2 packets of 200
    EXPECT_EQ(company.innMinusUt(2), Amount::fromUnits(7));
    EXPECT_EQ(storagecount({"savesheet"}).out.trimmed(), "Lagret telleark: 0 linjer");
}

// A count for a past day waits on the stored sheet with its moment and is
// posted at that moment by the next save.
TEST_F(ImportCommand, ACountForAPastDayIsStoredWithItsMoment)
{
    // The highest id before the run, so the query below sees only the lines the save adds.
    const QString before = company.scalar("select max(id) from c..leveringslinje").toString();
    const Outcome run = import("all_accepted.csv", {"--double-count", "new", "--date", "01.05.2024"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    ASSERT_TRUE(storagecount({"savesheet"}).out.startsWith("Lagret telleark: 3 linjer"));
    const auto posted = company.select("select distinct transdato from c..leveringslinje where id > " + before);
    ASSERT_EQ(posted.rows.size(), 1u);
    // Without --end-of-day the count is posted at midnight at the start of the given day.
    EXPECT_EQ(posted.rows[0][0].toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)))
        << posted.rows[0][0].toDateTime().toString(Qt::ISODate).toStdString();
}

// With the host's messages the end of the day has its time, and the count
// stands at it.
TEST_F(ImportCommand, AtTheEndOfAPastDayWithTheHostsMessages)
{
    // Inserts the host's count layouts into the company database; with them, --end-of-day puts the
    // count at the last second of the day.
    host::db::insertCountLayouts(company.us().database());
    const QString before = company.scalar("select max(id) from c..leveringslinje").toString();
    const Outcome run =
        import("all_accepted.csv", {"--double-count", "new", "--date", "01.05.2024", "--end-of-day", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const auto posted = company.select("select distinct transdato from c..leveringslinje where id > " + before);
    ASSERT_EQ(posted.rows.size(), 1u);
    EXPECT_EQ(posted.rows[0][0].toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
}

TEST_F(ImportCommand, RejectedRowsArePrintedWithTheSummaryAndTheLog)
{
    // --warning-days 0 keeps any double-count question away; rejected lines make the exit code 1.
    const Outcome run = import("unknown_storage_id.csv", {"--warning-days", "0"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QStringList logs = QDir(storagecount.importLogDir()).entryList({"Qel_*"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    // Each rejected line is printed with its item, name and count, then the reason on an indented
    // line, then the summary and the log path.
    EXPECT_TRUE(run.out.endsWith(QString::fromUtf8(
        "Linje nr.2: varenr: 1001, Varenavn: Kaffe filtermalt 250 g, Antall: 4\n\t\t"
        "Lager 99 ble ikke funnet i registeret (ukjent lager).\n"
        "Linje nr.3: varenr: 2001, Varenavn: Treskrue 4x40, Antall: 1\n\t\t"
        "Lager 99 ble ikke funnet i registeret (ukjent lager).\n"
        "Linjer som ble mottatt :\t3\n"
        "Linjer som ble godkjent:\t1\n"
        "Linjer som ble avvist   :\t2\n"
        "Logg: ") + QDir(storagecount.importLogDir()).filePath(logs.first()) + "\n"))
        << run.out.toStdString();
    // The one accepted line still waits on the sheet.
    EXPECT_TRUE(storagecount({"savesheet"}).out.startsWith("Lagret telleark: 1 linjer"));
}

TEST_F(ImportCommand, ADoubleCountThatWouldAskStopsBeforeImporting)
{
    // The program runs on today's clock: a window back to the 2024 counts.
    const QStringList setWarning = {"--warning-days", "36500"};
    // A run that would have to ask about a double count stops with 2 and stores nothing.
    const Outcome asks = import("counted_before.csv", setWarning);
    EXPECT_EQ(asks.exitCode, 2);
    EXPECT_TRUE(asks.err.contains("--double-count")) << asks.err.toStdString();
    EXPECT_EQ(storagecount({"savesheet"}).out.trimmed(), "Lagret telleark: 0 linjer");

    // Counted at 48 on 1 April.
    const Outcome merged = import("counted_before.csv", setWarning + QStringList{"--double-count", "merge", "--save"});
    ASSERT_EQ(merged.exitCode, 0) << merged.out.toStdString() << merged.err.toStdString();
    // Merged with the earlier count, the saved stock becomes 51.
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(51));
}

TEST_F(ImportCommand, BadUsageAndUnreadableFilesAreRefused)
{
    const QString empty = temp.filePath("tom.csv");
    // Creates an empty file; the cases below refuse it like a file that does not exist.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString file = fixtures::importFile("all_accepted.csv");
    // Cases: no --location-col, column 0, both --storage and --storage-col, an unknown
    // --double-count value, --end-of-day without --date, an empty file, a missing file, and no
    // file at all.
    const QStringList cases[] = {
        {"import", file, "--item-col", "1", "--count-col", "3"},
        {"import", file, "--item-col", "0", "--location-col", "2", "--count-col", "3"},
        QStringList{"import", file} + Columns + QStringList{"--storage", "1", "--double-count", "merge"},
        QStringList{"import", file} + Columns + QStringList{"--double-count", "sum"},
        QStringList{"import", file} + Columns + QStringList{"--double-count", "new", "--end-of-day"},
        QStringList{"import", empty} + Columns + QStringList{"--double-count", "new"},
        QStringList{"import", temp.filePath("finnes-ikke.csv")} + Columns + QStringList{"--double-count", "new"},
        {"import", "--item-col", "1", "--location-col", "2", "--count-col", "3"},
    };
    for (const QStringList& args : cases) {
        const Outcome run = storagecount(args);
        // Every case is a usage error (2) with a message on one of the two streams.
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString() << "\n" << run.out.toStdString() << run.err.toStdString();
        EXPECT_FALSE((run.err + run.out).trimmed().isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(storagecount({"savesheet"}).out.trimmed(), "Lagret telleark: 0 linjer");
}

// Neither waits for ever nor runs out of memory: the reader's own message,
// the value cut in the error line.
TEST_F(ImportCommand, AFifoOrAHugeLineIsRefusedWithTheReadersMessage)
{
    const QString fifo = temp.filePath("ror.csv");
    // Reading a named pipe with no writer would block, so the program has to refuse anything that
    // is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = temp.filePath("linje.csv");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An 8 MiB field, far above the 64 KiB limit named in the expected message.
    file.write("1001;A-01;" + QByteArray(8 * 1024 * 1024, '7') + ";1\n");
    file.close();
    const struct {
        QString file;
        const char* message;
    } cases[] = {
        {fifo, "det er ikke en vanlig fil"},
        {huge, "linje 1 har et felt som er lengre enn 64 KiB; så lange verdier har ingen tellefil."},
    };
    for (const auto& c : cases) {
        const Outcome run = storagecount(QStringList{"import", c.file} + Columns + QStringList{"--double-count", "new"});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        // The message starts by naming the file and ends with the reader's own reason.
        EXPECT_TRUE(run.err.startsWith("Feil: Filen " + c.file + " kunne ikke leses: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

TEST_F(ImportCommand, AHugeRefusedValueIsCutInTheErrorLine)
{
    // A 100000-digit column value must be cut, so the error stays under 600 characters while
    // keeping its prefix and help hint.
    const QString value = QString(100000, QLatin1Char('9'));
    const Outcome run = storagecount(QStringList{"import", fixtures::importFile("all_accepted.csv"), "--item-col", value,
                                                 "--location-col", "2", "--count-col", "3"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_LT(run.err.size(), 600) << run.err.left(200).toStdString();
    EXPECT_TRUE(run.err.startsWith("Feil: --item-col ")) << run.err.left(200).toStdString();
    EXPECT_TRUE(run.err.endsWith("(storagecount import --help viser valgene)\n")) << run.err.right(200).toStdString();
}

TEST_F(ImportCommand, ACountBelowZeroIsRejectedWithItsReason)
{
    const QString file = temp.filePath("minus.csv");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // -5 is rejected; the second line is accepted, but the run still exits with 1.
    csv.write("1001;A-01;-5;1\r\n2001;B-01;2;1\r\n");
    csv.close();
    const Outcome run = storagecount(QStringList{"import", file} + Columns + QStringList{"--warning-days", "0", "--save"});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Antall «-5» er mindre enn 0."))) << run.out.toStdString();
    EXPECT_EQ(company.innMinusUt(1), Amount::fromUnits(72)) << "the position keeps its stock";
    EXPECT_EQ(company.innMinusUt(4), Amount::fromUnits(400)); // 2 packets of 200
}

TEST_F(ImportCommand, OneColumnForTheItemAndTheCountIsRefused)
{
    const Outcome run = storagecount({"import", fixtures::importFile("all_accepted.csv"), "--item-col", "1", "--location-col",
                                      "2", "--count-col", "1", "--double-count", "new", "--save"});
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8("Kolonne 1 er valgt både som «Varenummer kolonne» og «Tellekolonne»")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(storagecount({"savesheet"}).out.trimmed(), "Lagret telleark: 0 linjer");
}

TEST_F(ImportCommand, AnExportedSheetReadsBackToTheSameCounts)
{
    // Fills out storage 1 without saving, so the exported sheet carries both book stock and
    // counts.
    ASSERT_EQ(storagecount({"fetch", "--storage", "1", "--fill-out"}).exitCode, 0);
    const QString exported = temp.filePath("telling.xlsx");
    const Outcome out = storagecount({"export", "--out", exported});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    // Posting the fetched lines clears the stored sheet, so after the import it holds only the
    // imported lines.
    ASSERT_EQ(storagecount({"savesheet"}).exitCode, 0);

    // The workbook: lines from row 5; item, storage, location and count in
    // columns 1, 3, 4 and 6 of the sheet's built-in columns; counts in base units.
    const Outcome run = storagecount({"import", exported, "--start-row", "5", "--item-col", "1", "--storage-col", "3",
                                      "--location-col", "4", "--count-col", "6", "--base-units", "--double-count",
                                      "new"});
    // The imported counts are exported again to compare with the first workbook.
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QString again = temp.filePath("igjen.xlsx");
    ASSERT_EQ(storagecount({"export", "--out", again}).exitCode, 0);

    const auto before = fixtures::readWorkbook(exported);
    const auto after = fixtures::readWorkbook(again);
    ASSERT_TRUE(before && after);
    ASSERT_GE(before->lastRow(), 5);
    // The same number of rows shows that no line was lost or added on the way back.
    EXPECT_EQ(after->lastRow(), before->lastRow());
    // The saved fill-out moved the book stock; the counts stay.
    for (int row = 5; row <= before->lastRow(); ++row)
        for (int col : {1, 3, 4, 6})
            EXPECT_EQ(after->at(row, col).value, before->at(row, col).value) << row << "," << col;
}

} // namespace
