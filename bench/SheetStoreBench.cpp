/*
 * Times the sheet store three ways: writing a whole sheet's journal, writing one changed cell at a
 * time, and loading the sheet back through a freshly opened store. fillLine fills every row, and
 * writeJournal is the one write path all timings share. The final comparison must pass before any
 * figure is reported.
 */
#include "bench/Bench.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"
#include "host/sheetstore/SheetStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using host::sheetstore::SheetChanges;
using host::sheetstore::SheetOwner;
using host::sheetstore::SheetStore;

// A line of a real sheet's width: fifteen cells of the usual lengths.
void fillLine(component::SheetLines& lines, int row, int count)
{
    // The row number is the suffix of the texts that vary per line, so every line differs.
    const QString n = QString::number(row);
    const QString cells[15] = {QStringLiteral("ART-") + n, QStringLiteral("Varenavn for artikkel nummer ") + n,
                               QString::number(row % 7 + 1), QStringLiteral("Hovedlager"), QString::number(row % 97),
                               QStringLiteral("Reol ") + QString::number(row % 97), QString::number(row % 500),
                               QString::number(row % 300), QString::number(row % 11), QStringLiteral("200"),
                               QString::number(count), QStringLiteral("-1,5"), QStringLiteral("1"),
                               QStringLiteral("stk"), QStringLiteral("stk")};
    // Cells go to columns c+1, so the count at index 10 lands in column 11, the column the timed
    // loop changes.
    for (int c = 0; c < 15; ++c)
        lines.setCell(row, c + 1, cells[c]);
}

// What the window writes: the journal of its lines into the store.
void writeJournal(component::SheetLines& lines, SheetStore& store, const SheetOwner& owner)
{
    SheetChanges changes;
    lines.journalInto(changes);
    store.write(owner, changes);
    // Marking happens only after store.write returns, so a failing write leaves the lines
    // unmarked.
    lines.markWritten();
}

int runSheetStoreBench(const app::Arguments& args)
{
    // The lines option is bounded by SheetLines::MaxLines, and rounds by 100000.
    const int rows = int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines));
    const int rounds = int(args.number(QStringLiteral("rounds"), 1, 100000));
    QTemporaryDir dir;
    SheetStore store(dir.path());
    // The same owner addresses every write and the final load, so all of them touch one stored
    // sheet.
    const SheetOwner owner{dir.filePath(QStringLiteral("firma.sqlite")), QStringLiteral("1")};
    component::SheetLines lines;
    for (int row = 1; row <= rows; ++row)
        fillLine(lines, row, row % 250);

    QElapsedTimer timer;
    timer.start();
    writeJournal(lines, store, owner);
    const double whole = timer.nsecsElapsed() / 1e9;

    // One typed count after another, each on its own line, each written alone.
    qint64 lineNs = 0;
    for (int i = 0; i < rounds; ++i) {
        // Multiplying by 7919 and reducing modulo rows spreads the changed rows over the sheet,
        // always in 1..rows. With rows = 32000, i = 0..4 gives rows 1, 7920, 15839, 23758 and
        // 31677, and i = 5 wraps to 7596. The product is taken in 64 bits.
        const int row = 1 + int((qint64(i) * 7919) % rows);
        timer.start();
        lines.setCell(row, 11, QString::number(i));
        writeJournal(lines, store, owner);
        lineNs += timer.nsecsElapsed();
    }

    // The next start: the sheet read back into a sheet's lines.
    timer.start();
    // A second store on the same folder, so the load cannot come from the writing store's own
    // state.
    SheetStore reopened(dir.path());
    component::SheetLines restored;
    // The loaded lines are joined with the text table's default row separator, the form setText
    // reads.
    restored.setText(reopened.load(owner).lines.join(QChar(host::text::TextTable::DefaultRowSeparator)));
    const double restore = timer.nsecsElapsed() / 1e9;
    // Both the row count and the full text must match the written lines, or nothing is reported.
    if (restored.RowCount() != rows || restored.text() != lines.text())
        throw host::Error(QStringLiteral("Tellearket ble ikke lest tilbake likt"));

    bench::report(QStringLiteral("sheetstore-write-all"), rows, whole);
    // The average cost of one single-line write, in seconds, reported for one line.
    bench::report(QStringLiteral("sheetstore-write-line"), 1, lineNs / 1e9 / rounds);
    bench::report(QStringLiteral("sheetstore-restore"), rows, restore);
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench sheetstore"),
    QStringLiteral("Måler tellearkets lagrede kopi: hele arket, én endret linje og gjenoppretting"),
    {QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall linjer, 1 til 32000"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("rounds"), QStringLiteral("antall enkeltlinjer som skrives"), QStringLiteral("R"),
                        QStringLiteral("1000"))},
    {},
    {},
    runSheetStoreBench,
});

} // namespace
