/*
 * Registers the soak command. It reads the round, line, hold and seed options within their ranges
 * and runs the soak with this executable as every child program. It prints the totals and each
 * retry reason, and it exits 1 when any line was lost, posted twice or left a wrong stock.
 */
#include "app/Commands.h"
#include "app/Soak.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <limits>

namespace {

int runSoakCommand(const app::Arguments& args)
{
    app::SoakOptions o;
    o.company = args.company();
    o.rounds = int(args.number(QStringLiteral("rounds"), 1, 100000, 3));
    o.lines = int(args.number(QStringLiteral("lines"), 2, 5000, 40));
    // Milliseconds on the command line, seconds in SoakOptions: 1500 becomes 1.5.
    o.holdSeconds = double(args.number(QStringLiteral("hold-ms"), 0, 600000, 1000)) / 1000;
    // Without --seed a fresh seed is drawn; the soak prints it, so the same run can be repeated.
    o.seed = args.isSet(QStringLiteral("seed"))
                 ? quint32(args.number(QStringLiteral("seed"), 0, std::numeric_limits<quint32>::max()))
                 : QRandomGenerator::global()->generate();
    QTextStream out(stdout);
    const app::SoakResult r = app::runSoak(o, QCoreApplication::applicationFilePath(), out);
    out << "Runder: " << r.rounds << ", linjer postert: " << r.linesPosted << ", tapt: " << r.lost
        << ", postert to ganger: " << r.postedTwice << ", feil beholdning: " << r.wrongStock
        << ", drept under lagring: " << r.killed << " (midt i posteringen: " << r.killedMidSave << ")"
        << ", lagret på nytt etter feil: " << r.retries << Qt::endl;
    for (auto it = r.retryReasons.begin(); it != r.retryReasons.end(); ++it)
        out << "  " << it.value() << " × " << it.key() << Qt::endl;
    // Kills and retries are expected parts of a run and do not affect the exit code.
    return r.lost == 0 && r.postedTwice == 0 && r.wrongStock == 0 ? 0 : 1;
}

const app::CommandRegistrar soakCommand({
    QStringLiteral("soak"),
    QStringLiteral("Lagrer telleark fra flere programmer samtidig og sjekker at hver linje posteres én gang"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("rounds"), QStringLiteral("antall runder"), QStringLiteral("N"), QStringLiteral("3")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("linjer per telleark"), QStringLiteral("N"),
                        QStringLiteral("40")),
     QCommandLineOption(QStringLiteral("hold-ms"), QStringLiteral("hvor lenge ordrelåsen holdes hver gang"),
                        QStringLiteral("MS"), QStringLiteral("1000")),
     QCommandLineOption(QStringLiteral("seed"), QStringLiteral("startverdi for tilfeldige valg (for å gjenta en kjøring)"),
                        QStringLiteral("S"))},
    {QStringLiteral("db")},
    {},
    runSoakCommand,
});

} // namespace
