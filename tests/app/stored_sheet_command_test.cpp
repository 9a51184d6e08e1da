#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"
#include "tests/fixtures/StoredSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

const QStringList Columns = {"--item-col", "1", "--location-col", "2", "--count-col", "3", "--storage-col", "4",
                             "--double-count", "new"};

// The user's stored sheet between commands, on one company or two.
class StoredSheetCommand : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& rows)
    {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rows);
        return f.fileName();
    }
    static Outcome import(const apptest::Program& program, const QString& path, const QStringList& more = {})
    {
        return program(QStringList{"import", path} + Columns + more);
    }
    static QString failure(const Outcome& run) { return (run.out + run.err); }

    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir files;
    apptest::Program storagecount{company.path(), settings.path()};
};

// Two company databases of the same company number (two files, or two
// schemas on one server): each keeps its own stored sheet, and a command
// on one says that the other's waits there.
TEST_F(StoredSheetCommand, TwoCompaniesOfOneNumberKeepTheirOwnSheets)
{
    fixtures::Company other;
    ASSERT_EQ(other.us().getprop("client_number", "0"), company.us().getprop("client_number", "0"));
    const apptest::Program onOther{other.path(), settings.path()};

    ASSERT_EQ(import(storagecount, file("a.csv", "1001;A-01;5;1\n2001;B-01;2;1\n")).exitCode, 0);
    const Outcome b = import(onOther, file("b.csv", "1002;A-02;9;1\n"));
    ASSERT_EQ(b.exitCode, 0) << failure(b).toStdString();
    EXPECT_TRUE(b.out.contains("ulagret telleark med 2 linjer")) << b.out.toStdString();

    // The restart: each company's sheet is its own.
    const Outcome savedB = onOther({"savesheet"});
    ASSERT_EQ(savedB.exitCode, 0) << failure(savedB).toStdString();
    EXPECT_TRUE(savedB.out.contains("\nLagret telleark: 1 linjer\n")) << savedB.out.toStdString();
    EXPECT_EQ(other.innMinusUt(3), host::Amount::fromUnits(9 * 12)); // cartons of 12
    EXPECT_EQ(other.innMinusUt(1), host::Amount::fromUnits(72)) << "the other company's count is not posted here";

    const Outcome savedA = storagecount({"savesheet"});
    ASSERT_EQ(savedA.exitCode, 0) << failure(savedA).toStdString();
    EXPECT_TRUE(savedA.out.startsWith("Lagret telleark: 2 linjer")) << savedA.out.toStdString();
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(5));
    EXPECT_EQ(company.innMinusUt(3), host::Amount::fromUnits(-6));
}

// A scripted window (a screenshot) has nobody to answer the question of
// closing over a restored sheet: it ends at once, and the sheet stays stored.
TEST_F(StoredSheetCommand, AScreenshotOverAStoredSheetEndsAndKeepsIt)
{
    ASSERT_EQ(import(storagecount, file("a.csv", "1001;A-01;5;1\n2001;B-01;2;1\n")).exitCode, 0);
    const QString stored = fixtures::storedSheetText(company.us(), settings.path());
    ASSERT_FALSE(stored.isEmpty());
    QProcessEnvironment environment = storagecount.environment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString picture = files.filePath("bilde.png");
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(STORAGECOUNT_EXE), {"--db", company.path(), "--screenshot", picture});
    ASSERT_TRUE(window.waitForFinished(30000)) << "left waiting on a question";
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(picture));
    EXPECT_EQ(fixtures::storedSheetText(company.us(), settings.path()), stored);
}

// A stored sheet that cannot be written is the command's failure, and the
// sheet stored before stays whole.
TEST_F(StoredSheetCommand, AStoreThatCannotBeWrittenFailsTheCommandAndLosesNothing)
{
    ASSERT_EQ(import(storagecount, file("a.csv", "1001;A-01;5;1\n")).exitCode, 0);
    // A folder that cannot be made: the data folder is a file.
    const QString notAFolder = file("not-a-folder", "x");
    const apptest::Program unwritable{company.path(), settings.path(), {}, 60000, notAFolder};
    for (const QStringList& args : {QStringList{"import", file("b.csv", "1002;A-02;9;1\n")} + Columns,
                                    QStringList{"fetch", "--storage", "1"}, QStringList{"savesheet"}}) {
        const Outcome run = unwritable(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString() << "\n" << failure(run).toStdString();
        EXPECT_TRUE(run.err.contains("Tellearket")) << run.err.toStdString();
    }
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(72)) << "nothing posted";
    const Outcome saved = storagecount({"savesheet"});
    EXPECT_TRUE(saved.out.startsWith("Lagret telleark: 1 linjer")) << failure(saved).toStdString();
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(5));
}

// Two commands of one user at once: the second waits for the first and
// adds to what it stored.
TEST_F(StoredSheetCommand, TwoImportsAtOnceKeepBothSheetsLines)
{
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "2001;B-01;" + QByteArray::number(i % 7 + 1) + ";1\n";
    const QString slow = file("slow.csv", many);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("STORAGECOUNT_CONFIG_DIR", settings.path());
    environment.insert("STORAGECOUNT_DATA_DIR", settings.path());
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(STORAGECOUNT_EXE), QStringList{"import", slow} + Columns + QStringList{"--db", company.path()});
    ASSERT_TRUE(first.waitForStarted());
    QThread::msleep(300);
    const Outcome quick = import(storagecount, file("quick.csv", "1002;A-02;9;1\n"));
    ASSERT_TRUE(first.waitForFinished(300000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(quick.exitCode, 0) << failure(quick).toStdString();

    const QString stored = fixtures::storedSheetText(company.us(), settings.path());
    EXPECT_TRUE(stored.contains("1002")) << "the quick import's line";
    EXPECT_TRUE(stored.contains("2001")) << "the slow import's lines";
}

// Lines stored for one count moment are not moved to another by a later
// command; each command says the moment it worked at.
TEST_F(StoredSheetCommand, ALaterDateDoesNotMoveStoredLines)
{
    const Outcome first = import(storagecount, file("dt1.csv", "1001;A-01;5;1\n"), {"--date", "01.05.2024"});
    ASSERT_EQ(first.exitCode, 0) << failure(first).toStdString();
    EXPECT_TRUE(first.out.contains("Telletidspunkt: 01.05.2024")) << first.out.toStdString();

    const Outcome second = import(storagecount, file("dt2.csv", "1002;A-02;9;1\n"), {"--date", "03.05.2024", "--save"});
    EXPECT_EQ(second.exitCode, 2) << failure(second).toStdString();
    EXPECT_TRUE(second.err.contains("telt 01.05.2024")) << second.err.toStdString();
    EXPECT_EQ(company.innMinusUt(3), host::Amount::fromUnits(-6)) << "nothing saved";

    const QString before = company.scalar("select max(id) from c..leveringslinje").toString();
    const Outcome saved = storagecount({"savesheet"});
    EXPECT_TRUE(saved.out.startsWith("Lagret telleark: 1 linjer\nTelletidspunkt: 01.05.2024")) << saved.out.toStdString();
    const auto posted = company.select("select distinct transdato from c..leveringslinje where id > " + before);
    ASSERT_EQ(posted.rows.size(), 1u);
    EXPECT_EQ(posted.rows[0][0].toDateTime().date(), QDate(2024, 5, 1));
}

} // namespace
