/*
 * Drives a concurrency soak of sheet saving on one company, round by round. Each round builds
 * three overlapping sheets from the company's countable stock positions and stores each in its own
 * settings folder. It then starts a `savesheet` child of this program for each sheet, while a
 * `lock hold` child keeps taking and releasing a lock. The third sheet's save is killed once,
 * ideally part way through its posting, and started again. Failed saves rerun after a short random
 * pause until their stored sheet is empty; then the round's posting rows are matched against every
 * sheet line and each position's book stock, and the tallies add up in SoakResult.
 */
#include "app/Soak.h"

#include "app/ConsoleSheet.h"

#include "component/sheet/frmCount.h"
#include "host/core/Amount.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/sheetstore/SheetStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

using host::Amount;

// A save that keeps failing (the count lock taken by the other save, again
// and again) is a finding, not something to wait out.
constexpr int MaxAttempts = 60;

// A stock position as read from the company: its id, item, storage and location, with a missing
// storage or location read as 0.
struct Position {
    qint64 id = 0;
    QString item;
    qint64 storage = 0;
    qint64 location = 0;
};

// One line of a soak sheet: the position's id and the count the sheet gives it.
struct SheetLine {
    qint64 position = 0;
    Amount count;
};

// One saving program: its own settings folder holds the sheet it saves.
struct Saver {
    QString name;
    // Used as both the config and the data folder of this saver's child processes, so the stored
    // sheet they save is this saver's alone.
    QString settings;
    std::vector<SheetLine> lines;
    std::unique_ptr<QProcess> process;
    QElapsedTimer started;
    // Saves started, the first included; only the first one's duration is taken as m_wholeSaveMs,
    // and MaxAttempts caps this count.
    int attempts = 0;
    // Set only when a save exits normally with code 0 and leaves no stored lines.
    bool done = false;
    std::optional<QDeadlineTimer> restartAt; // a failed save runs again from then
};

// Every stock position whose item's lagertype is not 3, ordered by id, so over unchanged data the
// same seed picks the same positions.
std::vector<Position> countablePositions(host::Session& us)
{
    std::vector<Position> positions;
    const auto rows = us.db().select(
        "select vl.id, vl.vareident, isnull(vl.lager,0) as lager, isnull(vl.lokasjonid,0) as lok from c..varelager as vl"
        " join c..varer as v on v.varenr = vl.vareident where isnull(v.lagertype,0) <> 3 order by vl.id");
    for (const QVariantList& r : rows.rows)
        positions.push_back({r[0].toLongLong(), r[1].toString(), r[2].toLongLong(), r[3].toLongLong()});
    return positions;
}

// Highest posting line id so far, 0 when there are none; rows above it are the ones a round
// writes.
qint64 lastPostingLine(host::Session& us)
{
    return us.hostDb().scalar("select isnull(max(id),0) as it from c..leveringslinje").toLongLong();
}

class SoakRun {
public:
    SoakRun(const SoakOptions& options, const QString& program, QTextStream& out)
        : m_options(options), m_program(program), m_out(out), m_random(options.seed)
    {
        if (!m_folder.isValid())
            throw host::Error(QStringLiteral("Fant ingen midlertidig mappe for soak-kjøringen"));
        // The sheets are made on a sheet of this run's own, never the user's.
        qputenv("STORAGECOUNT_CONFIG_DIR", m_folder.filePath(QStringLiteral("driver")).toUtf8());
        m_console = std::make_unique<ConsoleSheet>(options.company);
        m_positions = countablePositions(m_console->us());
        // Four positions give each sheet at least two lines, since linesPerSheet halves the
        // position count.
        if (m_positions.size() < 4)
            throw host::Error(QStringLiteral("Firmaet har for få lagerposisjoner til soak-kjøringen (%1)").arg(m_positions.size()));
    }

    SoakResult run()
    {
        // The seed is printed so the run can be repeated with --seed.
        m_out << "Soak med startverdi " << m_options.seed << ", " << m_positions.size() << " lagerposisjoner, "
              << linesPerSheet() << " linjer per telleark" << Qt::endl;
        for (int round = 1; round <= m_options.rounds; ++round) {
            runRound(round);
            ++m_result.rounds;
        }
        return m_result;
    }

private:
    // At most half the positions, so the three sheets' windows overlap by half: with 40 lines
    // asked for and 60 positions, each sheet gets 30.
    int linesPerSheet() const { return std::min<int>(m_options.lines, int(m_positions.size()) / 2); }

    void runRound(int round)
    {
        host::Session& us = m_console->us();
        // Posting rows with a higher id than this belong to this round.
        const qint64 before = lastPostingLine(us);
        // Two sheets share half their positions, the killed one shares half
        // with the second.
        const int n = linesPerSheet();
        const int start = int(m_random.bounded(quint32(m_positions.size())));
        std::vector<Saver> savers;
        const char* names[] = {"A", "B", "C"};
        for (int s = 0; s < 3; ++s) {
            Saver saver;
            saver.name = QString::fromLatin1(names[s]);
            saver.settings = m_folder.filePath(QStringLiteral("r%1%2").arg(round).arg(saver.name));
            for (int k = 0; k < n; ++k) {
                // Sheet s starts s*n/2 positions after a random start and wraps past the end: with
                // n = 30, A takes start..start+29, B start+15..start+44 and C start+30..start+59.
                const Position& p = m_positions[size_t(start + s * n / 2 + k) % m_positions.size()];
                // Each round's and sheet's counts differ, so a posting tells whose it is.
                saver.lines.push_back({p.id, Amount::fromUnits(round * 1000 + (s + 1) * 100 + k % 97)});
            }
            // Stored before any save starts, so each savesheet child finds its sheet already
            // waiting in its folder.
            storeSheet(saver);
            savers.push_back(std::move(saver));
        }

        // The third sheet, C, is the one killed.
        Saver& killed = savers[2];
        for (Saver& saver : savers)
            startSave(saver);
        // Round clock for the kill; killAt is drawn in [0, max(m_wholeSaveMs, 50)) ms, so [0,
        // 1000) in the first round before any save has been timed.
        QElapsedTimer clock;
        clock.start();
        // Somewhere in a save: a whole one took m_wholeSaveMs last time.
        const qint64 killAt = m_random.bounded(std::max<int>(int(m_wholeSaveMs), 50));
        // Stays false while killSave finds the process already ended, so the kill check repeats on
        // later passes.
        bool killDone = false;
        std::unique_ptr<QProcess> holder;
        // Every pass checks the kill, then polls each saver and the lock holder with 1 ms waits,
        // so the loop keeps turning until all three sheets are saved.
        while (!std::all_of(savers.begin(), savers.end(), [](const Saver& s) { return s.done; })) {
            // Killed once part of its sheet is posted, before the rest is;
            // posting in batches is a short part of a save, so when that is
            // not caught within two saves' time the kill comes wherever the
            // save is.
            if (!killDone && clock.elapsed() >= killAt && !killed.done) {
                const qint64 posted = postedOf(killed, before);
                // Example: with 30 lines, 12 posted triggers the kill; 0 or 30 posted waits,
                // unless 2 * m_wholeSaveMs has passed since killAt.
                if ((posted > 0 && posted < qint64(killed.lines.size())) || clock.elapsed() >= killAt + 2 * m_wholeSaveMs)
                    killDone = killSave(killed, before);
            }
            for (Saver& saver : savers)
                poll(saver);
            pollHolder(holder);
        }
        // The last holder is waited for without a limit before the check, and a nonzero exit
        // aborts the whole run.
        if (holder) {
            holder->waitForFinished(-1);
            if (holder->exitCode() != 0)
                throw host::Error(QStringLiteral("lock hold feilet: ") + QString::fromUtf8(holder->readAllStandardError()));
        }
        check(round, before, savers);
    }

    // Builds the saver's lines in the console's sheet, journals them, and writes that journal to
    // the sheet store in the saver's folder under the sheet's owner; clearing before and after
    // keeps lines from passing between savers.
    void storeSheet(const Saver& saver)
    {
        component::frmCount& sheet = m_console->sheet();
        component::SheetLines& lines = sheet.lines();
        lines.clear();
        const auto& c = lines.col();
        QHash<qint64, const Position*> byId;
        for (const Position& p : m_positions)
            byId.insert(p.id, &p);
        for (const SheetLine& line : saver.lines) {
            const Position& p = *byId.value(line.position);
            // Rows are appended one-based after the last one.
            const int row = lines.RowCount() + 1;
            lines.setCell(row, component::SheetLines::StockIdColumn, QString::number(p.id));
            lines.setCell(row, c.ident, p.item);
            lines.setCell(row, c.storage_id, QString::number(p.storage));
            lines.setCell(row, c.location_id, QString::number(p.location));
            lines.setCell(row, c.count, line.count.toString());
        }
        host::sheetstore::SheetChanges changes;
        lines.journalInto(changes);
        host::sheetstore::SheetStore(saver.settings).write(sheet.storedSheetOwner(), changes);
        lines.clear();
    }

    // The saver's stored lines joined into one string; it is empty only when no line is stored,
    // which is how poll tells that a save finished its sheet.
    QString storedSheet(const Saver& saver)
    {
        return host::sheetstore::SheetStore(saver.settings).load(m_console->sheet().storedSheetOwner()).lines.join(QChar(7));
    }

    // Starts this program with the given arguments plus --db and the company, with its config and
    // data folders both set to settings; throws when it does not start.
    std::unique_ptr<QProcess> start(const QStringList& args, const QString& settings)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STORAGECOUNT_CONFIG_DIR"), settings);
        env.insert(QStringLiteral("STORAGECOUNT_DATA_DIR"), settings);
        process->setProcessEnvironment(env);
        process->start(m_program, QStringList(args) << QStringLiteral("--db") << m_options.company);
        if (!process->waitForStarted())
            throw host::Error(QStringLiteral("Kunne ikke starte %1: %2").arg(m_program, process->errorString()));
        return process;
    }

    void startSave(Saver& saver)
    {
        // Counted before the start, so the first attempt is 1.
        ++saver.attempts;
        saver.started.start();
        saver.process = start({QStringLiteral("savesheet")}, saver.settings);
    }

    // Blocks for at most 1 ms. A pending restart only waits for its deadline; otherwise a process
    // that has finished is judged.
    void poll(Saver& saver)
    {
        if (saver.restartAt) {
            if (saver.restartAt->hasExpired()) {
                saver.restartAt.reset();
                startSave(saver);
            }
            return;
        }
        if (saver.done || !saver.process->waitForFinished(1))
            return;
        // A crash or a nonzero exit is a failure, and so is a clean exit that still leaves lines
        // stored.
        const bool saved = saver.process->exitStatus() == QProcess::NormalExit && saver.process->exitCode() == 0;
        const QString error = QString::fromUtf8(saver.process->readAllStandardError()).trimmed();
        if (saved && storedSheet(saver).isEmpty()) {
            saver.done = true;
            if (saver.attempts == 1)
                m_wholeSaveMs = saver.started.elapsed();
            return;
        }
        // The last stderr line, with UUID-shaped ids and runs of digits, dots and colons turned
        // into #, so one failure seen at different times or ids counts under one reason.
        QString reason = error.section(QLatin1Char('\n'), -1);
        reason.replace(QRegularExpression(QStringLiteral("[0-9a-f]{8}-[0-9a-f-]{27}|[0-9][0-9.:]*")), QStringLiteral("#"));
        ++m_result.retryReasons[reason];
        // The other save held the count lock, or took it during a pause:
        // the sheet stays stored, with what is posted marked, and is saved again.
        if (saver.attempts >= MaxAttempts)
            throw host::Error(QStringLiteral("Tellearket %1 ble ikke lagret etter %2 forsøk: %3").arg(saver.name).arg(saver.attempts).arg(error));
        if (storedSheet(saver).isEmpty())
            throw host::Error(QStringLiteral("Tellearket %1 forsvant etter en mislykket lagring: %2").arg(saver.name, error));
        ++m_result.retries;
        // Run again after 50 to 199 ms, drawn from the seeded generator.
        saver.restartAt = QDeadlineTimer(m_random.bounded(50, 200));
    }

    // Returns false without a kill when the process has already ended. Otherwise it kills the
    // process, waits for it, records how much was posted at that moment and starts the save again
    // at once, so the rerun must finish the sheet from its stored lines.
    bool killSave(Saver& saver, qint64 before)
    {
        if (saver.process->state() == QProcess::NotRunning)
            return false;
        saver.process->kill();
        saver.process->waitForFinished(-1);
        const qint64 posted = postedOf(saver, before);
        ++m_result.killed;
        m_result.killedMidSave += posted > 0 && posted < qint64(saver.lines.size());
        m_out << "  " << saver.name << " drept med " << posted << " av " << saver.lines.size() << " linjer postert" << Qt::endl;
        startSave(saver);
        return true;
    }

    // The posting lock is taken again a moment after it was let go. The
    // loop is never held up here, so the kill can still see a save's posting.
    void pollHolder(std::unique_ptr<QProcess>& holder)
    {
        if (holder && !holder->waitForFinished(1))
            return;
        if (holder && holder->exitCode() != 0)
            throw host::Error(QStringLiteral("lock hold feilet: ") + QString::fromUtf8(holder->readAllStandardError()));
        if (holder) {
            holder.reset();
            // The next hold starts 0 to 299 ms after this one ended; m_holderAgain starts already
            // expired, so the very first pass starts a holder.
            m_holderAgain = QDeadlineTimer(m_random.bounded(0, 300));
        }
        if (!m_holderAgain.hasExpired())
            return;
        // Each hold lasts holdSeconds and runs from the holder's own settings folder.
        holder = start({QStringLiteral("lock"), QStringLiteral("hold"), QStringLiteral("10001"), QStringLiteral("--seconds"),
                        QString::number(m_options.holdSeconds)},
                       m_folder.filePath(QStringLiteral("holder")));
    }

    // Posting rows of this round carrying one of the sheet's counts (a
    // sheet's counts lie within a hundred of each other).
    qint64 postedOf(const Saver& saver, qint64 before)
    {
        // The sheet's lowest count; rows with Total in [low, low + 100 units) are taken as this
        // sheet's, e.g. [1300, 1400) for sheet C of round 1.
        const Amount low = std::min_element(saver.lines.begin(), saver.lines.end(), [](auto& a, auto& b) { return a.count < b.count; })->count;
        return m_console->us()
            .hostDb()
            .scalar(QStringLiteral("select count(*) as it from c..leveringslinje where id > %1 and pickid in (-997,-998)"
                                   " and Total >= %2 and Total < %3")
                        .arg(host::db::numberLiteral(before), host::db::numberLiteral(low),
                             host::db::numberLiteral(low + Amount::fromUnits(100))))
            .toLongLong();
    }

    // Matches the round's posting rows to the sheet lines by (position, count) and compares each
    // posted position's book stock with its last posted count; then it adds the tallies to
    // m_result and prints the round.
    void check(int round, qint64 before, const std::vector<Saver>& savers)
    {
        host::Session& us = m_console->us();
        const auto rows = us.db().select(
            QStringLiteral("select id, varelagerid, Total from c..leveringslinje where id > %1 and pickid in (-997,-998) order by id")
                .arg(host::db::numberLiteral(before)));
        QHash<QPair<qint64, qint64>, int> timesPosted; // (position, raw count) -> rows
        QHash<qint64, Amount> lastCount;
        for (const QVariantList& r : rows.rows) {
            const Amount total = Amount::fromVariant(r[2]).value_or(Amount());
            ++timesPosted[{r[1].toLongLong(), total.raw()}];
            // Rows come ordered by id, so each position ends up with the Total of its latest row.
            lastCount.insert(r[1].toLongLong(), total);
        }
        qint64 lost = 0, twice = 0, wrong = 0, expected = 0, matched = 0;
        QStringList whose;
        for (const Saver& saver : savers) {
            expected += qint64(saver.lines.size());
            qint64 lostHere = 0;
            for (const SheetLine& line : saver.lines) {
                // n is how many rows carry exactly this line: 0 counts as lost, more than 1 as
                // posted twice, and all n count as matched.
                const int n = timesPosted.value({line.position, line.count.raw()});
                lostHere += n == 0;
                twice += n > 1;
                matched += n;
            }
            if (lostHere > 0)
                whose << QStringLiteral("%1 av ark %2 (%3 forsøk)").arg(lostHere).arg(saver.name).arg(saver.attempts);
            lost += lostHere;
        }
        if (!whose.isEmpty())
            m_out << "  tapt: " << whose.join(QStringLiteral(", ")) << Qt::endl;
        for (auto it = lastCount.begin(); it != lastCount.end(); ++it) {
            const auto stock = us.db().select(QStringLiteral("select isnull(inn,0) - isnull(ut,0) as stock from c..varelager where id = %1")
                                                  .arg(host::db::numberLiteral(it.key())));
            // A position with no varelager row counts as wrong, as does one whose inn minus ut
            // differs from its last posted count.
            wrong += stock.rows.empty() || Amount::fromVariant(stock.rows[0][0]) != it.value();
        }
        // A row that belongs to no line is a posting no sheet asked for.
        twice += qint64(rows.rows.size()) - matched;
        // Example: 91 rows of which 90 matched lines add one more to twice.
        m_result.linesPosted += qint64(rows.rows.size());
        m_result.lost += lost;
        m_result.postedTwice += twice;
        m_result.wrongStock += wrong;
        m_out << "Runde " << round << ": " << rows.rows.size() << " linjer postert av " << expected << ", tapt " << lost
              << ", postert to ganger " << twice << ", feil beholdning " << wrong << Qt::endl;
    }

    SoakOptions m_options;
    QString m_program;
    QTextStream& m_out;
    QRandomGenerator m_random;
    QTemporaryDir m_folder;
    std::unique_ptr<ConsoleSheet> m_console;
    std::vector<Position> m_positions;
    SoakResult m_result;
    // Duration of the last timed first save, 1000 ms until one is timed; it sets the window in
    // which the kill is drawn.
    qint64 m_wholeSaveMs = 1000;
    QDeadlineTimer m_holderAgain{0};
};

} // namespace

SoakResult runSoak(const SoakOptions& options, const QString& program, QTextStream& out)
{
    return SoakRun(options, program, out).run();
}

} // namespace app
