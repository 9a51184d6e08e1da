#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// A stock position of the demo company as a terminal would count it.
struct Position {
    QString item;
    QString storage;
    QString location;
};

// The program on a small demo company, with settings, a temporary folder
// and a drop folder of the test's own.
class TerminalCommand : public ::testing::Test {
protected:
    TerminalCommand() : company(60, 300)
    {
        const auto rows = company.select(
            "select top 3 v.vareident, v.lager, l.navn from c..varelager v inner join c..varelokasjon l"
            " on v.lokasjonid = l.id inner join c..varer i on i.varenr = v.vareident where i.lagertype <> 3"
            " order by v.id");
        for (const auto& row : rows.rows)
            positions.push_back({row[0].toString(), row[1].toString(), row[2].toString()});
    }

    Outcome terminal(const QStringList& more = {})
    {
        return storagecount(QStringList{"terminal", "--folder", drop.path(), "--double-count", "merge"} + more);
    }
    void write(const QString& name, const QByteArray& content, int minute)
    {
        QFile file(QDir(drop.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        file.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(9, minute)), QFileDevice::FileModificationTime);
    }
    QByteArray row(int i, const char* amount) const
    {
        const Position& p = positions[size_t(i)];
        return (p.item + ';' + amount + ';' + p.storage + ';' + p.location + "\r\n").toUtf8();
    }
    QStringList waiting() const { return QDir(drop.path()).entryList(QDir::Files); }
    QStringList archived() const { return QDir(drop.path() + "/arkiv").entryList(QDir::Files); }

    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir temp;
    QTemporaryDir drop;
    std::vector<Position> positions;
    apptest::Program storagecount{company.path(), settings.path(), temp.path(), 120000};
};

TEST_F(TerminalCommand, TwoFilesOfTheDropFolderAreTakenAndArchived)
{
    ASSERT_EQ(positions.size(), 3u);
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3"), 1);
    write("2.csv", "Varenr;Antall;Lager;Lokasjon\r\n" + row(1, "4") + row(2, "1"), 2);
    const Outcome run = terminal();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("Linjer som ble mottatt :\t3\n"
                                 "Linjer som ble godkjent:\t3\n"
                                 "Linjer som ble avvist   :\t0\n"))
        << run.out.toStdString();
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_EQ(archived().size(), 2);
    EXPECT_TRUE(storagecount({"savesheet"}).out.startsWith("Lagret telleark: 3 linjer"));
}

TEST_F(TerminalCommand, RepeatedCountsNeedTheUsersChoice)
{
    write("1.csv", "ArticleID;Amount;StorageID;Location\r\n" + row(0, "3") + row(0, "4"), 1);
    Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--duplicates merge")) << run.err.toStdString();
    EXPECT_EQ(waiting(), QStringList{"1.csv"});

    run = terminal({"--duplicates", "merge"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Linjer som ble mottatt :\t1\n")) << run.out.toStdString();
    EXPECT_TRUE(waiting().isEmpty());
}

TEST_F(TerminalCommand, RejectedRowsArePrintedWithTheSummaryAndTheLog)
{
    write("1.csv", "ArticleID;Amount;StorageID\r\nUKJENT-1;2;1\r\n", 1);
    const Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Telletidspunkt: ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.section('\n', 1).startsWith("Linje nr.2: varenr: UKJENT-1, Varenavn: , Antall: 2\n\t\t"
                                   "UKJENT-1 ble ikke funnet i vareregisteret/ean.\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Logg: " + temp.path())) << run.out.toStdString();
    // Nothing was taken: the file stays for another try.
    EXPECT_EQ(waiting(), QStringList{"1.csv"});
}

TEST_F(TerminalCommand, NoCountsOrAnAskingDoubleCountPolicyIsBadUsage)
{
    Outcome run = terminal();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8("Feil: Ingen data ble mottatt fra håndterminal."))) << run.err.toStdString();

    run = storagecount({"terminal", "--folder", drop.path()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--double-count")) << run.err.toStdString();

    run = storagecount({"terminal", "--folder", drop.path() + "/ingen"});
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
