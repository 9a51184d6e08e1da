/*
 * Checks `storagecount fetch`, which gathers a storage's positions into a count sheet. With --save
 * it posts the counts at once; without it the lines wait on the stored sheet until savesheet posts
 * them. countLines counts the c..leveringslinje rows of one position whose pickid is -997 or -998,
 * so a test can see how many count lines a run posted. Each test has its own company and settings
 * folder.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"

#include "host/core/Amount.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// The program on the test's company, with settings of the test's own.
class FetchCommand : public ::testing::Test {
protected:
    qint64 countLines(int position)
    {
        // The position id is formatted straight into the query text.
        return company
            .scalar(QString("select count(*) from c..leveringslinje where varelagerid = %1 and pickid in (-997, -998)")
                        .arg(position))
            .toLongLong();
    }

    fixtures::Company company;
    QTemporaryDir settings;
    apptest::Program storagecount{company.path(), settings.path()};
};

TEST_F(FetchCommand, FillsOutAStorageAndSavesItsCounts)
{
    // Taken before the run, so each position's growth can be checked.
    const qint64 before[] = {countLines(1), countLines(3), countLines(4)};
    const Outcome run = storagecount({"fetch", "--storage", "1", "--fill-out", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Hentet: 3 linjer")) << run.out.toStdString();
    // Each of positions 1, 3 and 4 gains exactly one line from the saved fill-out.
    EXPECT_EQ(countLines(1), before[0] + 1);
    EXPECT_EQ(countLines(3), before[1] + 1);
    EXPECT_EQ(countLines(4), before[2] + 1);
    // Position 3 stood at -6 in the books: filled out as 0.
    EXPECT_EQ(company.innMinusUt(3), host::Amount());
    // Position 1 is unchanged at 72, while position 3 moved from -6 to 0.
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(72));
}

TEST_F(FetchCommand, WithoutSaveTheLinesWaitOnTheStoredSheet)
{
    const Outcome run = storagecount({"fetch", "--storage", "1", "--group", "10", "--subgroups", "--old-items"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Hentet: 2 linjer")) << run.out.toStdString();

    // While fetched lines still wait on the stored sheet, a second fetch is refused with 1, and
    // its message points at savesheet.
    const Outcome again = storagecount({"fetch", "--storage", "2"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("savesheet")) << again.err.toStdString();

    // savesheet then posts the two waiting lines.
    const Outcome stored = storagecount({"savesheet"});
    EXPECT_TRUE(stored.out.contains("Lagret telleark: 2 linjer")) << stored.out.toStdString();
}

TEST_F(FetchCommand, BadUsageIsRefusedWithoutTouchingTheSheet)
{
    const QStringList cases[] = {
        {"fetch"},
        {"fetch", "--storage", "lager"},
        {"fetch", "--storage", "1", "--from-location", "A-01"},
        {"fetch", "--storage", "1", "--subgroups"},
        {"fetch", "--storage", "1", "--end-of-day"},
        {"fetch", "--storage", "1", "--date", "ikke en dato"},
        {"fetch", "--storage", "1", "--fill"},
        {"fetch", "--storage"},
    };
    for (const QStringList& args : cases) {
        const Outcome run = storagecount(args);
        // Each case must be a usage error (2) with a non-empty message.
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << args.join(' ').toStdString();
    }
    // savesheet finding nothing shows that none of the refused runs touched the stored sheet.
    EXPECT_EQ(storagecount({"savesheet"}).out.trimmed(), "Lagret telleark: 0 linjer");
}

} // namespace
