/*
 * Times the count sheet recomputing its lines' book stock for a moment in the past. It compares
 * this against one bare indexed sum per line and against the storage library's batch call. Lines
 * are positions sampled evenly from the company and filled into the sheet. Each round moves the
 * moment one more day back so every round recomputes, and the sheet and the bare sums take turns
 * through bestOfTurns.
 */
#include "app/CompanyLookups.h"
#include "app/ConsoleUi.h"
#include "bench/BareDriver.h"
#include "bench/Bench.h"
#include "bench/LongRun.h"
#include "component/sheet/frmCount.h"
#include "host/StandardObjects.h"
#include "host/core/Error.h"
#include "host/db/IsoDateTime.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"
#include "host/ui/MenuService.h"

#include <QElapsedTimer>

namespace {

constexpr int Rounds = 5;

// The count sheet with N lines spread over the company recomputed for a
// moment a month back (leaving the date field, as the user does), beside
// the same book stocks as N bare indexed sums, one per line.
std::vector<bench::Figure> measureRecompute(const QString& company, int lines)
{
    host::Session us(app::openCompany(company));
    host::registerStandardObjects(us);
    us.registerObject(QString::fromLatin1(host::ui::qribbonhandler::ProgId),
                      [] { return std::make_unique<host::ui::qribbonhandler>(); });

    const host::db::Rows all = us.db().select(QStringLiteral(
        "select id, vareident, isnull(lager,0), isnull(lokasjonid,0), isnull(inn,0), isnull(ut,0) from c..varelager"
        " order by id"));
    if (all.rows.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    // E.g. 96,000 positions and 32,000 lines give a step of 3. With fewer positions than lines,
    // every position is taken and the sheet gets fewer lines.
    const size_t step = std::max<size_t>(1, all.rows.size() / size_t(lines));

    // No user: windows are not drawn, but pending events are handled at
    // every line as in the program, so that cost is part of the figure.
    app::ConsoleUi ui;
    ui.setQuiet(true);
    component::frmCount sheet(ui);
    sheet.setUs(&us);
    sheet.Load();
    const auto& c = sheet.lines().col();
    QList<qint32> ids;
    for (size_t i = 0; i < all.rows.size() && ids.size() < lines; i += step) {
        const QVariantList& r = all.rows[i];
        // Sheet rows start at 1; setRows below also counts row 0.
        const int row = int(ids.size()) + 1;
        ids << qint32(r[0].toLongLong());
        sheet.lines().setCell(row, component::SheetLines::StockIdColumn, r[0].toString());
        sheet.lines().setCell(row, c.ident, r[1].toString());
        sheet.lines().setCell(row, c.storage_id, r[2].toString());
        sheet.lines().setCell(row, c.location_id, r[3].toString());
        sheet.lines().setCell(row, c.inn, r[4].toString());
        sheet.lines().setCell(row, c.out, r[5].toString());
        // Counts run from 0 to 49 by row number, only to fill the column.
        sheet.lines().setCell(row, c.count, QString::number(row % 50));
    }
    sheet.lcReg().setRows(int(ids.size()) + 1);

    auto driver = bench::BareDriver::on(us.database());
    auto sum = driver->prepare(QStringLiteral(
        "select coalesce(sum(antall),0) from leveringslinje where varelagerid = ?1 and coalesce(transdato,dato) <= ?2"));
    // Each round moves the moment a day, so that every round recomputes;
    // the sheet and the bare sums take turns.
    const auto momentOf = [&](int r) { return QDateTime(us.clock().today().addDays(-30 - r), QTime(0, 0)); };
    int oursRound = 0, bareRound = 0;
    const auto [ours, bare] = bench::bestOfTurns(
        Rounds,
        [&] {
            // The date text is set outside the timer; only leaving the field is timed.
            sheet.txtDate.setText(momentOf(oursRound++).date().toString(QStringLiteral("dd.MM.yyyy")));
            QElapsedTimer timer;
            timer.start();
            sheet.txtDate_LostFocus();
            return timer.nsecsElapsed() / 1e9;
        },
        [&] {
            const QByteArray at = host::db::isoDateTimeText(momentOf(bareRound++)).toUtf8();
            QElapsedTimer timer;
            timer.start();
            for (qint32 id : ids)
                sum->run({qint64(id), at});
            return timer.nsecsElapsed() / 1e9;
        });
    // An empty amount on the first line after the rounds means the sheet did not recompute, so the
    // figure would not count.
    if (sheet.lines().cell(1, c.amount).isEmpty())
        throw host::Error(QStringLiteral("Linjene ble ikke beregnet på nytt"));

    auto stock = us.create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    std::vector<host::Amount> amounts;
    for (qint32 id : ids)
        amounts.push_back(host::Amount::fromUnits(id));
    int round = 0;
    // This counter starts again at 30 days back.
    const double library = bench::bestOf(Rounds, [&] {
        const QString moment = momentOf(round++).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        QElapsedTimer timer;
        timer.start();
        stock->GetCalculatedStorageBatch(amounts, moment);
        return timer.nsecsElapsed() / 1e9;
    });
    // The sheet is held to the bare sums at a ratio of 1.0. The library figure is a detail with no
    // floor and no target.
    return {{QStringLiteral("recompute"), ids.size(), ours, bare, 1.0},
            {QStringLiteral("recompute.library"), ids.size(), library, {}, {}, true}};
}

const bench::LongRunRegistrar longRun({QStringLiteral("recompute"), 32000, 32000, measureRecompute});

int runRecomputeBench(const app::Arguments& args)
{
    // The line count is limited to 1 to 32000; the db option names the company.
    bench::reportAll(measureRecompute(args.value(QStringLiteral("db")),
                                      int(args.number(QStringLiteral("lines"), 1, 32000))));
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench recompute"),
    QStringLiteral("Måler ny beregning av N linjer for et tidspunkt 30 dager tilbake"),
    {app::dbOption(),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall linjer, 1 til 32000"), QStringLiteral("N"),
                        QStringLiteral("32000"))},
    {QStringLiteral("db")},
    {},
    runRecomputeBench,
});

} // namespace
