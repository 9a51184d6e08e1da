/*
 * Measures the text table's load, save and sort over a generated sheet text, each averaged over
 * the rounds. The text is built once. Each round loads it into the same table and saves it back; a
 * length mismatch ends the run with exit code 1. The round then sorts the table on two keys.
 */
#include "bench/Bench.h"
#include "host/text/TextTable.h"

#include <QElapsedTimer>

namespace {

// A sheet of the largest size the count sheet holds: 32,000 lines of 15 cells
// with texts of the lengths a real sheet has.
QString sheetText(int rows)
{
    host::text::TextTable t;
    for (int r = 1; r <= rows; ++r) {
        const QString n = QString::number(r);
        // The same fifteen cells as a count sheet line, with the count column set to r % 250.
        const QString cells[15] = {QStringLiteral("ART-") + n, QStringLiteral("Varenavn for artikkel nummer ") + n,
                                   QString::number(r % 7 + 1), QStringLiteral("Hovedlager"), QString::number(r % 97),
                                   QStringLiteral("Reol ") + QString::number(r % 97), QString::number(r % 500),
                                   QString::number(r % 300), QString::number(r % 11), QStringLiteral("200"),
                                   QString::number(r % 250), QStringLiteral("-1,5"), QStringLiteral("1"),
                                   QStringLiteral("stk"), QStringLiteral("stk")};
        // SetTextArray takes the column first and the row second, both counted from 1.
        for (int c = 0; c < 15; ++c)
            t.SetTextArray(c + 1, r, cells[c]);
    }
    return t.Text();
}

int runTextTableBench(const app::Arguments& args)
{
    // rows may go up to a million, beyond the count sheet's size, for larger tests.
    const int rows = int(args.number(QStringLiteral("rows"), 1, 1'000'000));
    const int rounds = int(args.number(QStringLiteral("rounds"), 1, 1000));
    const QString text = sheetText(rows);

    QElapsedTimer timer;
    qint64 loadNs = 0;
    qint64 saveNs = 0;
    qint64 sortNs = 0;
    host::text::TextTable t;
    // One table is reused across rounds, so each load replaces the previous round's contents.
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        t.SetText(text);
        loadNs += timer.nsecsElapsed();

        timer.start();
        const QString saved = t.Text();
        saveNs += timer.nsecsElapsed();
        // Only the length is compared, which catches lost or added text but not reordered text.
        if (saved.size() != text.size())
            return 1;

        // Keys are cleared first, so each round sorts on exactly these two.
        t.ClearSortKeys();
        // The last argument of the first key alternates between 0 and 1 each round, so each sort
        // differs from the previous one.
        t.AddSortKey(2, 0, i % 2);
        t.AddSortKey(11, 1, 1);
        timer.start();
        t.Sort();
        sortNs += timer.nsecsElapsed();
    }
    // Per round: one table of `rows` lines loaded, saved and sorted.
    bench::report(QStringLiteral("texttable-load"), rows, loadNs / 1e9 / rounds);
    // Each figure is the average per round, for one table of rows lines.
    bench::report(QStringLiteral("texttable-save"), rows, saveNs / 1e9 / rounds);
    bench::report(QStringLiteral("texttable-sort"), rows, sortNs / 1e9 / rounds);
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench texttable"),
    QStringLiteral("Måler teksttabellens lesing, skriving og sortering"),
    {QCommandLineOption(QStringLiteral("rows"), QStringLiteral("antall linjer"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("rounds"), QStringLiteral("antall runder"), QStringLiteral("R"),
                        QStringLiteral("10"))},
    {},
    {},
    runTextTableBench,
});

} // namespace
