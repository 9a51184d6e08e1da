#include "app/ConsoleUi.h"
#include "bench/Bench.h"
#include "component/sheet/frmCount.h"
#include "host/StandardObjects.h"
#include "host/core/Error.h"
#include "host/db/IsoDateTime.h"
#include "host/db/SqliteDatabase.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"
#include "host/ui/MenuService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// The count sheet with --lines lines spread over the company recomputed for
// a moment 30 days back (leaving the date field, as the user does), beside
// the same book stocks asked of the stock library alone and the same number
// of indexed sums run as bare prepared SQLite statements.
int runRecomputeBench(const app::Arguments& args)
{
    const QString company = args.value(QStringLiteral("db"));
    const int lines = int(args.number(QStringLiteral("lines"), 1, 32000));

    host::Session us(host::db::openDatabase(company));
    host::registerStandardObjects(us);
    us.registerObject(QString::fromLatin1(host::ui::qribbonhandler::ProgId),
                      [] { return std::make_unique<host::ui::qribbonhandler>(); });

    const host::db::Rows all = us.db().select(QStringLiteral(
        "select id, vareident, isnull(lager,0), isnull(lokasjonid,0), isnull(inn,0), isnull(ut,0) from c..varelager"
        " order by id"));
    if (all.rows.empty())
        throw host::Error(QStringLiteral("Firmaet har ingen lagerposisjoner"));
    const size_t step = std::max<size_t>(1, all.rows.size() / size_t(lines));

    // No user: windows are not drawn, but pending events are handled at
    // every line as in the program, so that cost is part of the figure.
    app::ConsoleUi ui;
    component::frmCount sheet(ui);
    sheet.setUs(&us);
    sheet.Load();
    const auto& c = sheet.lines().col();
    QList<qint32> ids;
    for (size_t i = 0; i < all.rows.size() && ids.size() < lines; i += step) {
        const QVariantList& r = all.rows[i];
        const int row = int(ids.size()) + 1;
        ids << qint32(r[0].toLongLong());
        sheet.lines().setCell(row, component::SheetLines::StockIdColumn, r[0].toString());
        sheet.lines().setCell(row, c.ident, r[1].toString());
        sheet.lines().setCell(row, c.storage_id, r[2].toString());
        sheet.lines().setCell(row, c.location_id, r[3].toString());
        sheet.lines().setCell(row, c.inn, r[4].toString());
        sheet.lines().setCell(row, c.out, r[5].toString());
        sheet.lines().setCell(row, c.count, QString::number(row % 50));
    }
    sheet.lcReg().setRows(int(ids.size()) + 1);

    const QDateTime moment(us.clock().today().addDays(-30), QTime(0, 0));
    sheet.txtDate.setText(moment.date().toString(QStringLiteral("dd.MM.yyyy")));
    QElapsedTimer timer;
    timer.start();
    sheet.txtDate_LostFocus();
    const double sheetSeconds = timer.nsecsElapsed() / 1e9;
    if (sheet.lines().cell(1, c.amount).isEmpty())
        throw host::Error(QStringLiteral("Linjene ble ikke beregnet på nytt"));
    bench::report(QStringLiteral("recompute"), ids.size(), sheetSeconds);

    // The stock library's share: the same book stocks asked of it directly.
    auto stock = us.create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    timer.restart();
    for (qint32 id : ids)
        stock->GetCalculatedStorage(host::Amount::fromUnits(id), sheet.countMoment());
    bench::report(QStringLiteral("recompute.library_calls"), ids.size(), timer.nsecsElapsed() / 1e9);

    if (auto* sqlite = dynamic_cast<host::db::SqliteDatabase*>(&us.database())) {
        host::db::SqliteDatabase::Native sum(*sqlite,
            QStringLiteral("select ifnull(sum(antall),0) from leveringslinje where varelagerid = ?1"
                           " and ifnull(transdato,dato) <= ?2"));
        const QByteArray at = host::db::isoDateTimeText(moment).toUtf8();
        timer.restart();
        for (qint32 id : ids) {
            sum.reset();
            sum.bind(1, qint64(id));
            sum.bind(2, at);
            while (sum.step()) {
            }
        }
        const double bareSeconds = timer.nsecsElapsed() / 1e9;
        bench::report(QStringLiteral("recompute.bare_sums"), ids.size(), bareSeconds);
        QTextStream(stdout) << "recompute.ratio " << QString::number(sheetSeconds / bareSeconds, 'f', 2) << Qt::endl;
    }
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
