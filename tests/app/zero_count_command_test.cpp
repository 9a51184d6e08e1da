/*
 * Runs the storagecount program's zerocount command end to end against a company fixture and a
 * settings folder of the test's own, checking exit codes, printed summaries and rows written to
 * the company database. Each test builds its options and passes them through the zerocount helper,
 * which puts the command name first. Company, folder and program are fixture fields, so each test
 * gets new ones.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// The command as an operator runs it, with a settings folder of the test's own.
class ZeroCountCommand : public ::testing::Test {
protected:
    Outcome zerocount(const QStringList& options) const { return storagecount(QStringList{"zerocount"} + options); }

    // The period ends on the current day, so it covers every count up to the day the test runs.
    // The date is written day-first, as the command's date options expect.
    static QString today() { return QDate::currentDate().toString("dd.MM.yyyy"); }

    fixtures::Company company;
    QTemporaryDir settings;
    // Declared after company and settings, so both exist before their paths are read here; moving
    // this field above them would pass paths of members not yet built.
    apptest::Program storagecount{company.path(), settings.path()};
};

// Storage 1 holds positions 1, 3, 4 and 7; position 1 was counted on 01.04.2024.
TEST_F(ZeroCountCommand, SavedZeroCountsAreNotFetchedAgain)
{
    const QStringList period{"--from", "01.01.2024", "--to", today(), "--end-of-day", "--storages", "1"};
    const Outcome first = zerocount(period + QStringList{"--save"});
    EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith("Nulltelling: 3 linjer hentet av 3\n")) << first.out.toStdString();
    // Three of the four positions are fetched because position 1 already has a count inside the
    // period. Of the saved lines only positions 3 and 4 are non-zero, which gives 2.
    EXPECT_EQ(company.scalar("select count(*) from c..leveringslinje where pickid in (-997,-998)"
                             " and varelagerid in (3, 4, 7) and antall <> 0").toInt(), 2); // position 7 held 0

    // The same period saved again: the lines the first run saved now count as counted, so nothing
    // is fetched.
    const Outcome second = zerocount(period + QStringList{"--save"});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.startsWith("Nulltelling: 0 linjer hentet av 0\nTelletidspunkt: ")) << second.out.toStdString();
}

TEST_F(ZeroCountCommand, WithoutSaveTheLinesWaitOnTheStoredSheet)
{
    const QStringList period{"--from", "01.01.2024", "--to", today(), "--storages", "1,3", "--locations", "2,0"};
    const Outcome first = zerocount(period);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.section('\n', 0, 0), "Nulltelling: 2 linjer hentet av 2");
    // Without --save the two fetched lines stay on the stored sheet, so an identical second run is
    // refused with exit code 1 and names the waiting line count.
    const Outcome second = zerocount(period);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "Feil: Tellearket har allerede 2 linjer; lagre eller rens det først\n");
}

TEST_F(ZeroCountCommand, BadUsageIsRefusedWithExitCode2)
{
    struct Case {
        QStringList options;
        const char* message;
    };
    // Each case breaks one rule: no --storages, a storage list that is not comma-separated ids, no
    // --from, and a day the calendar lacks. Every case must end with exit code 2.
    const Case cases[] = {
        {{"--from", "01.01.2024", "--to", "01.02.2024"}, "mangler --storages ID,ID"},
        {{"--from", "01.01.2024", "--to", "01.02.2024", "--storages", "1;drop"}, "--storages må være lager-id-er skilt med komma"},
        {{"--to", "01.02.2024", "--storages", "1"}, "mangler --from DATO"},
        {{"--from", "01.01.2024", "--to", "31.02.2024", "--storages", "1"}, "Ugyldig dato: 31.02.2024"},
    };
    for (const Case& c : cases) {
        const Outcome run = zerocount(c.options);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        // The message may go to either stream, so the check searches stdout and stderr joined.
        EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8(c.message))) << (run.out + run.err).toStdString();
    }
}

} // namespace
