/*
 * Builds a demo company of a chosen size, either in a SQLite file or on a Postgres server,
 * depending on the --db target. demoOptions reads and bounds the sizes, seed and anchor date.
 * runDemo refuses a target that already holds a company unless --replace is given. With --replace
 * it first checks that an existing file opens as a company before deleting it, or it drops the
 * existing server company. A failure while building the schema or the data removes the half-built
 * company before the error is passed on.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "host/core/Error.h"
#include "host/db/DemoCompany.h"
#include "host/db/PostgresAddress.h"
#include "host/db/PostgresDatabase.h"
#include "host/db/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <limits>

namespace {

// A company in the target's schema on the server already.
bool serverCompanyExists(const QString& target)
{
    // Opening in Existing mode is the test: any DbError counts as "not there", and the company is
    // then made.
    try {
        host::db::openDatabase(target, host::db::OpenMode::Existing);
        return true;
    } catch (const host::db::DbError&) {
        // Missing or no company: made below. A server that cannot be reached says so there.
        return false;
    }
}

host::db::DemoOptions demoOptions(const app::Arguments& args)
{
    // Sizes are capped at 100,000,000 for both positions and movements.
    constexpr qint64 Most = 100'000'000;
    host::db::DemoOptions options;
    options.positions = args.number(QStringLiteral("positions"), 0, Most);
    // The movement count defaults to ten per position, so 2000 positions give 20000 movements.
    options.movements = args.number(QStringLiteral("movements"), 0, Most, options.positions * 10);
    // Bounded to the qint64 range, so the cast to quint64 never wraps.
    options.seed = quint64(args.number(QStringLiteral("seed"), 0, std::numeric_limits<qint64>::max()));
    const QString anchor = args.value(QStringLiteral("anchor"));
    // With no --anchor the date is today. A string that is not an ISO date gives an invalid QDate,
    // which is rejected below together with dates the database cannot hold.
    options.anchor = anchor.isEmpty() ? QDate::currentDate() : QDate::fromString(anchor, Qt::ISODate);
    if (!options.anchor.isValid() || !app::databaseHoldsDate(options.anchor))
        throw app::UsageError(QStringLiteral("--anchor må være en dato som 2024-05-06, ikke «%1»").arg(anchor));
    // This login is the one that gets a user row in the new company.
    options.login = args.user();
    return options;
}

void removeSqliteCompany(const QString& path)
{
    // Removes the database file together with its "-wal" and "-shm" companion files. A file that
    // is not there is skipped, since the result of QFile::remove is ignored.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// --replace replaces a company, never some other file of the same name.
void requireReplaceableFile(const QString& target)
{
    try {
        // Any exception, for example from a plain text file with the target's name, turns into an
        // input error, and the file is left untouched.
        host::db::openDatabase(target, host::db::OpenMode::Existing);
    } catch (const std::exception& e) {
        throw app::InputError(host::describe(e) + QStringLiteral("; --replace erstatter bare et firma"));
    }
}

// A company that could not be built whole is taken away again.
void removeHalfBuilt(const QString& target, bool postgres)
{
    // Errors during cleanup are swallowed so that the build's exception is the one rethrown.
    try {
        if (postgres)
            host::db::PostgresDatabase::dropCompany(target);
        else
            removeSqliteCompany(target);
    } catch (const std::exception&) {
        // The build's own error is the one to report.
    }
}

int runDemo(const app::Arguments& args)
{
    const QString target = args.value(QStringLiteral("db"));
    const host::db::DemoOptions options = demoOptions(args);
    const bool replace = args.isSet(QStringLiteral("replace"));

    const bool postgres = host::db::isPostgresTarget(target);
    // A SQLite target that already exists is only deleted with --replace, and only after it has
    // opened as a company.
    if (!postgres && QFileInfo::exists(target)) {
        if (!replace)
            throw app::InputError(QStringLiteral("%1 finnes allerede (bruk --replace for å lage den på nytt)").arg(target));
        requireReplaceableFile(target);
        removeSqliteCompany(target);
    }
    if (postgres && serverCompanyExists(target)) {
        if (!replace)
            throw app::InputError(QStringLiteral("%1 finnes allerede (bruk --replace for å lage det på nytt)")
                                      .arg(host::db::maskPassword(target)));
        host::db::PostgresDatabase::dropCompany(target);
    }

    // The timer starts before the database is created, so the printed seconds cover creation,
    // schema and data together.
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<host::db::Database> database;
    try {
        // Errors from opening or creating the database are reported as input errors.
        database = host::db::openDatabase(target, host::db::OpenMode::Create);
    } catch (const std::exception& e) {
        throw app::InputError(host::describe(e));
    }
    host::db::DemoSummary s;
    try {
        host::db::createSchema(*database);
        s = host::db::buildDemoCompany(*database, options);
    } catch (...) {
        // The database object is destroyed before the file or schema is removed, so removal does
        // not run beside a live database object.
        database.reset();
        removeHalfBuilt(target, postgres);
        throw;
    }
    // The elapsed milliseconds are shown in seconds with one decimal, so 12345 ms prints as 12.3
    // s.
    QTextStream(stdout) << "Demofirma laget i " << database->connectionString() << " (frø " << options.seed << ", dato "
                        << options.anchor.toString(Qt::ISODate) << "): " << s.items << " varer, " << s.positions
                        << " lagerposisjoner, " << s.locations << " lokasjoner, " << s.movements << " bevegelser ("
                        << s.countLines << " tellelinjer), " << s.reservations << " reservasjoner på "
                        << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

const app::CommandRegistrar demoCommand({
    QStringLiteral("demo"),
    QStringLiteral("Lager et demofirma av gitt størrelse; samme frø og dato gir samme firma"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("positions"), QStringLiteral("antall lagerposisjoner"), QStringLiteral("N"),
                        QStringLiteral("2000")),
     QCommandLineOption(QStringLiteral("movements"), QStringLiteral("antall bevegelser (standard 10 per posisjon)"),
                        QStringLiteral("M")),
     QCommandLineOption(QStringLiteral("seed"), QStringLiteral("frø for tilfeldige tall"), QStringLiteral("S"),
                        QStringLiteral("1")),
     QCommandLineOption(QStringLiteral("anchor"), QStringLiteral("firmaets «i dag» (standard dagens dato)"),
                        QStringLiteral("ÅÅÅÅ-MM-DD")),
     QCommandLineOption(QStringLiteral("user"), QStringLiteral("pålogging som får en brukerrad i firmaet"),
                        QStringLiteral("BRUKER")),
     QCommandLineOption(QStringLiteral("replace"), QStringLiteral("lager firmaet på nytt om det finnes"))},
    {QStringLiteral("db")},
    {},
    runDemo,
});

} // namespace
