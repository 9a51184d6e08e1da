#include "app/Commands.h"

#include "host/core/Error.h"
#include "host/db/DemoCompany.h"
#include "host/db/PostgresAddress.h"
#include "host/db/PostgresDatabase.h"
#include "host/db/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

qint64 count(const QStringList& args, const QString& name, qint64 fallback)
{
    const QString value = app::optionValue(args, name);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok || n < 0)
        throw host::Error(QStringLiteral("%1 må være et helt tall, ikke «%2»").arg(name, value));
    return n;
}

// A company in the target's schema on the server already.
bool serverCompanyExists(const QString& target)
{
    try {
        host::db::openDatabase(target, host::db::OpenMode::Existing);
        return true;
    } catch (const host::db::DbError&) {
        // Missing or no company: made below. A server that cannot be reached says so there.
        return false;
    }
}

int runDemo(const QStringList& args)
{
    const QString target = app::optionValue(args, QStringLiteral("--db"));
    if (target.isEmpty())
        throw host::Error(QStringLiteral("demo trenger --db STI"));

    host::db::DemoOptions options;
    options.positions = count(args, QStringLiteral("--positions"), options.positions);
    options.movements = count(args, QStringLiteral("--movements"), options.positions * 10);
    options.seed = quint64(count(args, QStringLiteral("--seed"), 1));
    const QString anchor = app::optionValue(args, QStringLiteral("--anchor"));
    if (!anchor.isEmpty()) {
        options.anchor = QDate::fromString(anchor, Qt::ISODate);
        if (!options.anchor.isValid())
            throw host::Error(QStringLiteral("--anchor må være en dato som 2024-05-06, ikke «%1»").arg(anchor));
    } else {
        options.anchor = QDate::currentDate();
    }
    options.login = app::optionValue(args, QStringLiteral("--user"));

    const bool postgres = host::db::isPostgresTarget(target);
    if (!postgres && QFileInfo::exists(target)) {
        if (!app::hasFlag(args, QStringLiteral("--replace")))
            throw host::Error(QStringLiteral("%1 finnes allerede (bruk --replace for å lage den på nytt)").arg(target));
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(target + suffix);
    }
    if (postgres && serverCompanyExists(target)) {
        if (!app::hasFlag(args, QStringLiteral("--replace")))
            throw host::Error(QStringLiteral("%1 finnes allerede (bruk --replace for å lage det på nytt)")
                                  .arg(host::db::maskPassword(target)));
        host::db::PostgresDatabase::dropCompany(target);
    }

    QElapsedTimer timer;
    timer.start();
    auto database = host::db::openDatabase(target, host::db::OpenMode::Create);
    host::db::createSchema(*database);
    const host::db::DemoSummary s = host::db::buildDemoCompany(*database, options);
    QTextStream(stdout) << "Demofirma laget i " << database->connectionString() << " (frø " << options.seed << ", dato "
                        << options.anchor.toString(Qt::ISODate) << "): " << s.items << " varer, " << s.positions
                        << " lagerposisjoner, " << s.locations << " lokasjoner, " << s.movements << " bevegelser ("
                        << s.countLines << " tellelinjer), " << s.reservations << " reservasjoner på "
                        << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

app::CommandRegistrar demoCommand(
    QStringLiteral("demo"),
    QStringLiteral("demo --positions N [--movements M] [--seed S] [--anchor YYYY-MM-DD] [--user LOGIN] [--replace] --db PATH"),
    runDemo);

} // namespace
