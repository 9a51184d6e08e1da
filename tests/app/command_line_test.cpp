/*
 * Checks the command-line interface by running the built executable. It covers the help and
 * version texts, the refusal of bad usage and bad input, and values given either as a separate
 * word or joined with "=". listedCommands parses the help output so that every command it lists
 * can be asked for its own help. Every refusal test checks the same things: exit code 2, exactly
 * one line on stderr starting with "Feil: ", nothing on stdout, and no company file or stored data
 * changed.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/CountFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;
using apptest::storagecount;

// The commands `storagecount --help` lists, as "lock hold", "demo", ...
QStringList listedCommands()
{
    const Outcome help = storagecount({"--help"});
    // Takes everything after the "Kommandoer:" line; without that line the result is empty and no
    // commands are listed.
    const QString list = help.out.section(QStringLiteral("\nKommandoer:\n"), 1);
    QStringList commands;
    for (const QString& line : list.split('\n', Qt::SkipEmptyParts)) {
        QStringList words;
        for (const QString& word : line.simplified().split(' ')) {
            // A command's words end at the first option, bracketed placeholder or all-uppercase
            // word. "lock hold TYPE [valg] ..." yields "lock hold", and "demo --db FIRMA ..."
            // yields "demo".
            if (word.startsWith('-') || word.startsWith('[') || word.toUpper() == word)
                break;
            words << word;
        }
        commands << words.join(' ');
    }
    return commands;
}

TEST(CommandLine, TheHelpListsEveryCommand)
{
    const Outcome help = storagecount({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Bruk: storagecount [valg]\n")) << help.out.toStdString();
    const QStringList listed = listedCommands();
    // The list is a floor: the help may list more commands than these.
    for (const char* command : {"bench all", "bench export", "bench fetch", "bench import", "bench readfile",
                                "bench recompute", "bench save", "bench scale", "bench statements", "bench stock",
                                "bench terminal", "bench texttable", "bench zerocount", "demo", "export", "fetch",
                                "griddemo", "import", "lock hold", "lock list", "savesheet", "soak", "sql", "terminal",
                                "zerocount"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(command))) << command;
}

TEST(CommandLine, EveryCommandPrintsItsOwnOptions)
{
    // Every listed command is checked, not only those named above, so a newly listed command must
    // answer --help too.
    for (const QString& command : listedCommands()) {
        const Outcome help = storagecount(command.split(' ') + QStringList{"--help"});
        EXPECT_EQ(help.exitCode, 0) << command.toStdString() << help.err.toStdString();
        // The usage line must carry the command's full words and then a space, so a usage line for
        // "lock" alone does not pass for "lock hold".
        EXPECT_TRUE(help.out.startsWith("Bruk: storagecount " + command + ' ')) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("\n  -h, --help ")) << help.out.toStdString();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    }
}

TEST(CommandLine, TheDemoHelpNamesItsOptions)
{
    const Outcome help = storagecount({"demo", "--help"});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Bruk: storagecount demo --db FIRMA [valg]\n")) << help.out.toStdString();
    for (const char* option : {"--db FIRMA", "--positions N", "--movements M", "--seed S", "--anchor ÅÅÅÅ-MM-DD",
                               "--user BRUKER", "--replace"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + QString::fromUtf8(option) + ' '))
            << option << "\n" << help.out.toStdString();
    // Pins the default of --positions as the option's description shows it.
    EXPECT_TRUE(help.out.contains(QRegularExpression("--positions N +antall lagerposisjoner \\(standard 2000\\)")));
}

TEST(CommandLine, TheVersionIsPrintedAlone)
{
    const Outcome version = storagecount({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Three dot-separated numbers, one newline and nothing else on stdout.
    EXPECT_TRUE(QRegularExpression("^storagecount \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch())
        << version.out.toStdString();
    EXPECT_TRUE(version.err.isEmpty());
}

// Each refused with exit code 2, one line on stderr holding `names`, and
// nothing done: no company file is made.
TEST(CommandLine, BadUsageIsRefusedInOneLineNamingWhatIsWrong)
{
    QTemporaryDir dir;
    const QString company = dir.filePath("x.sqlite");
    struct Case {
        QStringList args;
        QString names;
    };
    // The second "--db" case shows that a following option name is never taken as the missing
    // value.
    const Case cases[] = {
        {{"demo", "--positons", "5", "--db", company}, "ukjent valg --positons"},
        {{"demo", "--db", company, "--positions", "5", "-x"}, "ukjent valg -x"},
        {{"demo", "--db"}, "--db mangler verdien FIRMA"},
        {{"demo", "--db", "--positions", "5"}, "--db mangler verdien FIRMA"},
        {{"demo", "--positions", "5", "--db", company, "--seed"}, "--seed mangler verdien S"},
        {{"demo", "--positions", "5"}, "mangler --db FIRMA"},
        {{"demo", "--positions", "fem", "--db", company}, "--positions må være et helt tall fra 0 til 100000000, ikke «fem»"},
        {{"demo", "--anchor", "6.5.2024", "--db", company}, "--anchor må være en dato som 2024-05-06, ikke «6.5.2024»"},
        {{"demo", "--replace=ja", "--db", company}, "--replace tar ingen verdi"},
        {{"demo", "ekstra", "--db", company}, "uventet argument «ekstra»"},
        {{"sql", "--db", company}, "mangler SETNING"},
        {{"lock", "hold", "ordre", "--db", company}, "TYPE må være en låstype som 10001, ikke «ordre»"},
        {{"lock", "hold", "10001", "--seconds", "--db", company}, "--seconds mangler verdien S"},
        {{"lock", "hold", "10001", "--seconds", "nan", "--db", company}, "--seconds må være et antall sekunder fra 0 til 86400, ikke «nan»"},
        {{"lock", "hold", "10001", "--seconds", "1e300", "--db", company}, "--seconds må være et antall sekunder fra 0 til 86400, ikke «1e300»"},
        {{"lock", "hold", "10001", "--seconds", "-1", "--db", company}, "--seconds må være et antall sekunder fra 0 til 86400, ikke «-1»"},
        {{"soak", "--rounds", "0", "--db", company}, "--rounds må være et helt tall fra 1 til 100000, ikke «0»"},
        {{"soak", "--rounds", "2"}, "mangler --db FIRMA"},
        {{"lock", "grab"}, "ukjent kommando «lock grab»"},
        {{"tell"}, "ukjent kommando «tell»"},
        {{"--dbb", company}, "ukjent valg --dbb"},
    };
    for (const Case& c : cases) {
        const Outcome run = storagecount(c.args);
        const std::string args = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 2) << args;
        // A count of 1 means exactly one line, ending in a newline.
        EXPECT_EQ(run.err.count('\n'), 1) << args << ": " << run.err.toStdString();
        // The reason must be quoted exactly and followed directly by " (storagecount ".
        EXPECT_TRUE(run.err.startsWith("Feil: " + c.names + " (storagecount ")) << args << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args;
        // The test never makes this file, so a case that got as far as creating the company would
        // fail here.
        EXPECT_FALSE(QFileInfo::exists(company)) << args;
    }
}

// A value the user gives that the company, the file system or the file does
// not have is refused before anything is done: exit code 2, one line on
// stderr starting with "Feil: " and the reason, nothing printed, stored or
// written. `db`: the company the row runs on, "-" for none.
TEST(CommandLine, BadInputIsRefusedBeforeAnythingIsDone)
{
    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir dir;
    const QString text = dir.filePath("notater.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ikke et firma\n");
    file.close();
    const QString counts = fixtures::importFile("all_accepted.csv");
    const QString missing = dir.filePath("ingen.csv");
    // Dates are taken from the day the test runs, in the dd.MM.yyyy form the commands read, so the
    // checks for future and past dates hold on any day.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    const QString tomorrow = QDate::currentDate().addDays(1).toString("dd.MM.yyyy");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("dd.MM.yyyy");
    // The same three column options serve every import case, so each of those cases fails only on
    // the value it changes.
    const QStringList columns{"--item-col", "1", "--location-col", "2", "--count-col", "3"};
    // Without --double-count an import would stop at the question it cannot ask.
    const QStringList asking{"--warning-days", "36500"};
    struct Case {
        QStringList args;
        QString message;
        QString db = {};
    };
    // The cases cover a storage, group, location or user the company lacks, dates too late or too
    // early, --end-of-day where it does not apply, import columns or start rows beyond the file,
    // missing folders, and a folder or a text file given as the company.
    const Case cases[] = {
        {{"fetch", "--storage", "999"}, "Lageret 999 finnes ikke"},
        {{"fetch", "--storage", "1", "--group", "NOPE"}, "Varegruppen «NOPE» finnes ikke"},
        {{"fetch", "--storage", "1", "--from-location", "A-01", "--to-location", "K-01"},
         "Lokasjonen «K-01» finnes ikke på lager 1"},
        {{"fetch", "--storage", "1", "--group", ""}, "--group mangler verdien KODE"},
        {{"fetch", "--storage", "1", "--storage", "2"}, "--storage er gitt flere ganger"},
        {{"fetch", "--storage", "1", "--date", tomorrow}, "Telledatoen " + tomorrow + " er etter dagens dato"},
        {{"fetch", "--storage", "1", "--date", "01.01.1700"}, "Ugyldig dato: 01.01.1700"},
        {{"fetch", "--storage", "1", "--date", today, "--end-of-day"}, "--end-of-day gjelder bare en telling for en tidligere dag"},
        {{"fetch", "--storage", "1", "--date", yesterday, "--end-of-day"},
         "Firmaet har ikke noe tidspunkt for slutten av dagen i tellearkets meldinger (cmb2)"},
        {{"fetch", "--storage", "1", "--user", "ukjent"}, "Brukeren «ukjent» finnes ikke i firmaet"},
        {{"zerocount", "--from", today, "--to", today, "--storages", "1,999"}, "Lageret 999 finnes ikke"},
        {{"zerocount", "--from", today, "--to", today, "--storages", "1", "--locations", "4"},
         "Lokasjonen 4 finnes ikke på lager 1"},
        {{"zerocount", "--from", today, "--to", yesterday, "--storages", "1", "--save"},
         "--from " + today + " er etter --to " + yesterday},
        {QStringList{"import", missing} + columns + asking, "Filen " + missing + " kunne ikke leses: filen finnes ikke."},
        {QStringList{"import", counts, "--storage", "999"} + columns + asking, "Lageret 999 finnes ikke"},
        {QStringList{"import", counts, "--item-col", "9", "--location-col", "2", "--count-col", "3"} + asking,
         "Kolonne 9 (--item-col) er tom i alle datarader i filen " + counts},
        {QStringList{"import", counts, "--start-row", "9"} + columns + asking,
         "--start-row 9 er etter filens siste rad (filen " + counts + " har 3 rader)"},
        {{"terminal", "--storage", "999", "--double-count", "new"}, "Lageret 999 finnes ikke"},
        {{"terminal", "--folder", text}, "Mappen " + text + " finnes ikke"},
        {{"export", "--out", dir.filePath("ingen/telling.xlsx")}, "Mappen " + dir.filePath("ingen") + " finnes ikke"},
        {{"lock", "list"}, "Firmadatabasen " + dir.path() + " er en mappe, ikke en fil", dir.path()},
        {{"sql", "select 1"}, "Firmadatabasen " + text + " er ikke en gyldig firmadatabase", text},
        {{"demo", "--replace"}, "Firmadatabasen " + text + " er ikke en gyldig firmadatabase; --replace erstatter bare et firma", text},
        {{"lock", "hold", "-5"}, "ukjent valg -5"},
        {{"bench", "readfile", "--file", missing}, "Filen " + missing + " kunne ikke leses: filen finnes ikke.", "-"},
    };
    // The fixture's line count before the runs. It must be unchanged after them, which shows that
    // no case stored anything.
    const qint64 countLines = company.lineCount();
    for (const Case& c : cases) {
        // An empty db runs on the fixture company, "-" runs with no --db in the system
        // environment, and any other value is passed as the company path.
        const Outcome run = c.db == "-" ? storagecount(c.args)
                                        : apptest::Program{c.db.isEmpty() ? company.path() : c.db, settings.path()}(c.args);
        const std::string args = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.err.toStdString();
        // Only the start is compared, so the line may go on after the reason.
        EXPECT_TRUE(run.err.startsWith("Feil: " + c.message)) << args << "\n" << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << args << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args << "\n" << run.out.toStdString();
    }
    EXPECT_EQ(company.lineCount(), countLines);
    const apptest::Program onCompany{company.path(), settings.path()};
    // After all the refusals the sheet stored for these settings is still empty.
    EXPECT_EQ(onCompany({"savesheet"}).out, "Lagret telleark: 0 linjer\n");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text file given as a company to sql and to demo --replace is left byte for byte.
    EXPECT_EQ(file.readAll(), "ikke et firma\n");
    // The export to a missing folder did not create that folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ingen")));
}

// The window's program says it once and ends; a scripted run is not left
// waiting on a message box nobody closes.
TEST(CommandLine, TheWindowRefusesAnUnknownUserWithoutWaiting)
{
    fixtures::Company company;
    QTemporaryDir settings;
    const QString picture = settings.filePath("bilde.png");
    // The wait is capped at 30 seconds, so a run still waiting on a dialog is not waited for any
    // longer.
    const apptest::Program program{company.path(), settings.path(), {}, 30000};
    // Without a command the window's program runs. The unknown user must end it with exit code 2.
    const Outcome run = program({"--user", "ukjent", "--screenshot", picture});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Feil: Brukeren «ukjent» finnes ikke i firmaet\n")) << run.err.toStdString();
    // The screenshot was never written.
    EXPECT_FALSE(QFileInfo::exists(picture));
}

TEST(CommandLine, ValuesArriveInEitherForm)
{
    QTemporaryDir dir;
    const QString company = dir.filePath("firma.sqlite");
    // One run mixes both forms: three options joined with "=" and --movements as a separate word.
    const Outcome run = storagecount({"demo", "--positions=3", "--movements", "12", "--anchor=2024-05-06",
                                      "--db=" + company});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The output repeats the parsed values, so each form is seen to have taken effect.
    EXPECT_TRUE(run.out.contains(" 3 lagerposisjoner, ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("dato 2024-05-06")) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(company));
}

TEST(CommandLine, AGroupAloneListsItsCommands)
{
    const Outcome bare = storagecount({"bench"});
    // A group name alone is a usage error: exit code 2, with its commands listed on stderr. The
    // group with --help lists them on stdout with exit code 0.
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_TRUE(bare.err.contains("\n  bench save --db FIRMA [valg] ")) << bare.err.toStdString();
    const Outcome asked = storagecount({"lock", "--help"});
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_TRUE(asked.out.contains("\n  lock hold TYPE [valg] ")) << asked.out.toStdString();
    EXPECT_TRUE(asked.out.contains("\n  lock list [valg] ")) << asked.out.toStdString();
}

} // namespace
