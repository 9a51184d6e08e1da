/*
 * Saves a count sheet in one run. The run waits its turn for the stock-count lock and stores the
 * sheet with pending marks on each line it will post. It then posts the line records in batches
 * that end at each pause check, lets the lock go, and reports zero-count lines it left out.
 * Between these steps the object keeps shared state: the books read for the current batch, the
 * newest count line per position since the oldest zero count, the skipped lines, and whether this
 * save set pending marks. Any std::exception ends in p_Failed, which clears what the run had
 * built.
 */
#include "component/save/CountSave.h"
#include "host/stock/CountLines.h"

#include "component/common/DateFormat.h"
#include "component/common/QueryToText.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "component/common/ScopeGuards.h"
#include "component/save/CountLock.h"
#include "component/save/PostingMarks.h"
#include "component/save/SheetLock.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_lagerh.h"
#include "host/stock/storageC.h"

#include <cmath>
#include <optional>

namespace component {

using host::Amount;

const QString CountSave::Caption = QStringLiteral("Lagrer varetelling");
const QString CountSave::SkippedZeroCounts =
    QStringLiteral("Disse linjene fra nulltellingen ble ikke lagret, fordi varen er telt på lageret etter at "
                   "nulltellingen ble hentet:");

namespace {
// Separates the fields of one record built by p_Record.
const QChar FieldSeparator(TextTable::DefaultColSeparator);
}

CountSave::CountSave(SheetContext& sheet) : m_sheet(sheet) {}

CountSave::~CountSave() = default;

void CountSave::Run()
{
    SheetContext& s = m_sheet;
    BusyPointerScope busy(s.ui());
    s.setLastError(QString());
    ProgressScope progress(s.ui(), Caption, &s.form());
    // Made before the try, so that p_Failed can clear the pending marks this save set.
    PostingMarks marks(s.lines(), s.lines().saveMarkColumn());
    try {
        // Another save holding the lock is waited for, not failed on.
        auto lock = s.lock().holdInTurn(progress.window(), QString(), Caption, QStringLiteral("Save"));
        const bool historic = s.p_IsHistoricCount();
        p_StoreWithMarks(marks, historic);

        int postedBefore = 0;
        int postedNow = 0;
        p_PostLines(progress.window(), marks, historic, postedBefore, postedNow);
        // Let go before any message box, so that no other run waits on the user's dialog.
        lock->release();
        m_lagerh.reset();
        p_TellSkippedZeroCounts();

        // A sheet whose records were all posted by an earlier, cut-off save
        // is saved now: it ends like any other save.
        if (postedBefore + postedNow == 0) {
            marks.ClearPending();
            s.ui().MsgBox(QStringLiteral("Ingen data å lagre"), MsgButtons::OK, MsgIcon::Information,
                          QStringLiteral("Ingen data"));
            s.p_ClearStoredSheet();
            s.createdLocationList().Clear();
            return;
        }
        p_DeleteUnusedLocations();
        progress.window().Hide();
        s.createdLocationList().Clear();
        s.setDirty(false);
        s.p_Clean();
        s.p_ClearStoredSheet();
        NormalPointer(s.ui());
        // The confirmation is shown only while the form is visible; a hidden form is still
        // refreshed.
        if (s.form().Visible())
            s.ui().MsgBox(GetMessage(QStringLiteral("confirm_save"), s.messages()), MsgButtons::OK,
                          MsgIcon::Information, GetMessage(QStringLiteral("confirm_caption"), s.messages()));
        s.p_RefreshSheet();
    } catch (const std::exception& e) {
        p_Failed(e, marks);
    }
}

void CountSave::p_StoreWithMarks(PostingMarks& marks, bool historic)
{
    SheetContext& s = m_sheet;
    host::Session& us = *s.us();
    // Pending marks left by a cut-off save are settled first; p_ExistingPosition finds positions
    // that such a save may have created.
    if (marks.HasPending())
        marks.Settle(us, [this](int row) { return p_ExistingPosition(row); });
    // One journal point is read for the whole save, and every new pending mark carries it.
    const qint64 point = PostingMarks::JournalPoint(us);
    for (int row = 1; row <= s.lines().RowCount(); ++row)
        if (p_WillPost(row, historic)
            && !marks.IsPosted(row, s.lines().cell(row, SheetLines::StockIdColumn),
                               s.lines().cell(row, s.lines().col().count)))
            marks.SetPending(row, point, s.lines().cell(row, s.lines().col().count));
    // Set only after every line is marked, so that p_Failed clears pending marks only when this
    // save made them.
    m_marked = true;
    s.p_StoreSheet();
}

void CountSave::p_PostLines(frmBuzy& progress, PostingMarks& marks, bool historic, int& postedBefore, int& postedNow)
{
    SheetContext& s = m_sheet;
    const auto& c = s.lines().col();
    const int lines = s.lines().RowCount();
    // Read once, before the first posting, while the run already holds the stock-count lock.
    p_ReadCountsSinceZeroCount();
    // The records of the lines between two looks at the posting lock go to
    // the stock library together, in one transaction.
    Batch batch;
    for (int row = 1; row <= lines; ++row) {
        // row 15 of 40 gives 37.5, rounded to 38; inside the loop lines is at least 1, so there is
        // no division by zero.
        progress.setPercent(int(std::lround(double(row) / lines * 100)));
        // The records gathered since the last check go out before the pause check; at row 1 the
        // batch is empty, and p_Post returns 0.
        if (CountLock::IsCheckLine(row, 1))
            postedNow += p_Post(batch, marks, historic);
        s.lock().checkPause(row, progress, QString(), Caption);
        // Read after the pause check, so the figures include what posting did while the run
        // stepped aside. At row 30 this covers rows 30 to 59, or fewer on a shorter sheet.
        if (CountLock::IsCheckLine(row, 1) && !historic)
            p_ReadFiguresOfBatch(row, std::min(lines, CountLock::LastLineBeforeNextCheck(row)));

        // A stock id of -1 marks a position that does not exist yet; once created, its new id is
        // used by every later step of this line.
        if (s.lines().amount(row, SheetLines::StockIdColumn) == Amount::fromUnits(-1))
            p_CreatePosition(row);
        // A line posted by an earlier save is counted but not posted again.
        if (marks.IsPosted(row, s.lines().cell(row, SheetLines::StockIdColumn), s.lines().cell(row, c.count))) {
            ++postedBefore;
            continue;
        }
        if (p_CountedSinceZeroCount(row)) {
            m_skipped << s.lines().cell(row, c.ident) + QStringLiteral(" (") + s.lines().cell(row, c.storage)
                    + QStringLiteral(", ") + s.lines().cell(row, c.location) + QLatin1Char(')');
            continue;
        }
        // A second line of a position reads the books after the first one's record.
        const QString position = s.lines().cell(row, SheetLines::StockIdColumn).trimmed();
        if (batch.positions.contains(position))
            postedNow += p_Post(batch, marks, historic);
        // Only a count for today reads the books and works out its difference; a historic line
        // keeps the difference typed on the sheet.
        if (!s.lines().cell(row, c.count).trimmed().isEmpty() && !historic)
            p_ReadTodaysFigures(row);
        if (s.lines().cell(row, c.differ).trimmed().isEmpty())
            continue;

        batch.rows << row;
        batch.records << p_Record(row, historic);
        batch.positions.insert(position);
    }
    postedNow += p_Post(batch, marks, historic);
}

int CountSave::p_Post(Batch& batch, PostingMarks& marks, bool historic)
{
    // An empty batch posts nothing and makes no library call.
    if (batch.rows.isEmpty())
        return 0;
    SheetContext& s = m_sheet;
    host::qf_lager::storageC& stock = s.stockLibrary();
    const int posted = stock.AdjustStorageBatch(batch.records, historic);
    // The library reports how many records it posted, and that many leading rows are marked. With
    // a batch of 5 and a result of 3, rows at indices 0 to 2 are marked before the error is
    // raised, so that the next save skips them.
    for (int i = 0; i < posted; ++i) {
        const int row = batch.rows.at(i);
        marks.SetPosted(row, s.lines().cell(row, SheetLines::StockIdColumn),
                        s.lines().cell(row, s.lines().col().count));
    }
    if (posted < batch.rows.size())
        throw host::Error(stock.m_error());
    // A later line of a posted position reads the books after its record.
    for (const QString& position : std::as_const(batch.positions))
        m_figures.remove(ToLong(position));
    batch = Batch();
    return posted;
}

bool CountSave::p_WillPost(int row, bool historic) const
{
    const SheetContext& s = m_sheet;
    // A historic line posts only with a difference; a line for today posts with a count as well,
    // since its difference is worked out later.
    return !s.lines().cell(row, s.lines().col().differ).trimmed().isEmpty()
           || (!historic && !s.lines().cell(row, s.lines().col().count).trimmed().isEmpty());
}

qint32 CountSave::p_ExistingPosition(int row)
{
    SheetContext& s = m_sheet;
    const qint32 id = s.lines().id(row, SheetLines::StockIdColumn);
    // -1 means the sheet never got an id for the line, so the library is asked for the highest id
    // of that storage, location and ident.
    if (id != -1)
        return id;
    // A cut-off save may have created it.
    return s.stockLibrary().GetHighestStorageID(s.lines().amount(row, s.lines().col().storage_id),
                                                s.lines().amount(row, s.lines().col().location_id),
                                                s.lines().cell(row, s.lines().col().ident));
}

void CountSave::p_CreatePosition(int row)
{
    SheetContext& s = m_sheet;
    // Made once per save, on the first line that needs a new position; Run and p_Failed reset it.
    if (!m_lagerh)
        m_lagerh = s.us()->create<host::qf_lager::qf_lagerh>(QStringLiteral("qf_lager.qf_lagerh"));
    const qint32 id = m_lagerh->CreateStorageLocation(s.lines().cell(row, s.lines().col().ident),
                                                      s.lines().amount(row, s.lines().col().storage_id),
                                                      s.lines().amount(row, s.lines().col().location_id));
    s.lines().setCell(row, SheetLines::StockIdColumn, QString::number(id));
}

void CountSave::p_ReadFiguresOfBatch(int first, int last)
{
    SheetContext& s = m_sheet;
    const SheetLines& lines = s.lines();
    m_figures.clear();
    QStringList ids;
    for (int row = first; row <= last; ++row) {
        const qint32 id = lines.id(row, SheetLines::StockIdColumn);
        // Only created positions with a typed count need the books.
        if (id > 0 && !lines.cell(row, lines.col().count).trimmed().isEmpty())
            ids << host::db::numberLiteral(qint64(id));
    }
    // With no ids there is no query, and each line then reads its own figures.
    if (ids.isEmpty())
        return;
    const host::db::Rows rows = s.us()->db().select(
        QStringLiteral("select id, inn, ut from c..varelager where id in (%1)").arg(ids.join(QLatin1Char(','))));
    for (const QVariantList& r : rows.rows)
        m_figures.insert(qint32(r.at(0).toLongLong()), {host::db::valueText(r.at(1), s.us()->Textdateformat()),
                                                        host::db::valueText(r.at(2), s.us()->Textdateformat())});
}

void CountSave::p_ReadTodaysFigures(int row)
{
    SheetContext& s = m_sheet;
    SheetLines& lines = s.lines();
    const auto& c = lines.col();
    const qint32 id = lines.id(row, SheetLines::StockIdColumn);
    // From the batch read when present, otherwise from one query for this position alone.
    if (const auto read = m_figures.constFind(id); read != m_figures.cend()) {
        lines.setCell(row, c.inn, read->first);
        lines.setCell(row, c.out, read->second);
    } else {
        const TextTable figures(QueryToText(*s.us(),
                                            QStringLiteral("select inn,ut from c..varelager where id =")
                                                + host::db::numberLiteral(lines.amount(row, SheetLines::StockIdColumn)),
                                            QStringLiteral("newAntall"), false));
        lines.setCell(row, c.inn, figures.TextArray(1, 1));
        lines.setCell(row, c.out, figures.TextArray(2, 1));
    }
    // inn 120 and ut 45 give a book figure of 75; a count of 70 then gives a difference of -5.
    const Amount book = lines.amount(row, c.inn) - lines.amount(row, c.out);
    // Nobody counted a filled-out line: it confirms the books as they are now.
    if (s.lines().isFilledOut(row))
        s.lines().fillOut(row, book);
    else
        s.lines().setCell(row, c.differ, (s.lines().amount(row, c.count) - book).toString());
}

QString CountSave::p_Record(int row, bool historic) const
{
    const SheetContext& s = m_sheet;
    QStringList fields { s.lines().cell(row, SheetLines::StockIdColumn), s.lines().cell(row, s.lines().col().differ),
                         s.lines().cell(row, s.lines().col().count) };
    // Non-historic row 1 gives "id, difference, count, empty, row count"; later rows have only
    // three fields. Historic rows add the count moment as a date literal, and row 1 also adds the
    // row count.
    if (historic || row == 1)
        fields << (historic ? DbDateLiteral(s.countMoment(), QVariant(), &s.us()->db(), true, s.us()->Textdateformat())
                            : QString());
    if (row == 1)
        fields << QString::number(s.lines().RowCount());
    return fields.join(FieldSeparator);
}

void CountSave::p_DeleteUnusedLocations()
{
    SheetContext& s = m_sheet;
    // Column 1 of the created list holds the location id; a location is deleted only when no line
    // of the sheet has that location id.
    for (int created = 1; created <= s.createdLocationList().RowCount(); ++created) {
        const Amount id = ToAmount(s.createdLocationList().TextArray(1, created));
        bool used = false;
        for (int row = 1; row <= s.lines().RowCount() && !used; ++row)
            used = s.lines().amount(row, s.lines().col().location_id) == id;
        if (!used)
            s.storageAdmin().DeleteLocation(id);
    }
}

void CountSave::p_ReadCountsSinceZeroCount()
{
    // Read under the stock-count lock: no other save posts counts until it is let go.
    SheetContext& s = m_sheet;
    std::optional<qint64> oldest;
    for (int row = 1; row <= s.lines().RowCount(); ++row) {
        bool ok = false;
        const qint64 point = s.lines().cell(row, s.lines().zeroCountMarkColumn()).toLongLong(&ok);
        // Lines with no number in the zero-count column are ignored; the oldest mark lets a single
        // query cover every line.
        if (ok && (!oldest || point < *oldest))
            oldest = point;
    }
    if (!oldest)
        return;
    // For each position, the highest count delivery line newer than the oldest mark; each line
    // compares it with its own mark later.
    const host::db::Rows rows = s.us()->db().select(
        (QStringLiteral("select varelagerid, max(id) as last from c..leveringslinje"
                       " where id > %1 and pickid in ")
            + host::stock::countPickIds() + QStringLiteral(" group by varelagerid"))
            .arg(host::db::numberLiteral(*oldest)));
    for (const QVariantList& r : rows.rows)
        m_lastCountLine.insert(qint32(r.at(0).toLongLong()), r.at(1).toLongLong());
}

bool CountSave::p_CountedSinceZeroCount(int row) const
{
    const SheetContext& s = m_sheet;
    bool ok = false;
    const qint64 point = s.lines().cell(row, s.lines().zeroCountMarkColumn()).toLongLong(&ok);
    const QString count = s.lines().cell(row, s.lines().col().count).trimmed();
    // A count typed over the zero count's 0 is the user's own.
    if (!ok || count.isEmpty() || ToAmount(count) != Amount())
        return false;
    // With a mark of 500, a last count line of 520 leaves the line out, but 480 does not. A
    // position with no newer line gives 0.
    return m_lastCountLine.value(s.lines().id(row, SheetLines::StockIdColumn), 0) > point;
}

void CountSave::p_TellSkippedZeroCounts()
{
    if (m_skipped.isEmpty())
        return;
    constexpr int Shown = 20;
    QStringList shown = m_skipped.mid(0, Shown);
    // With 25 skipped lines, the first 20 are listed, followed by a note that 5 more exist.
    if (m_skipped.size() > Shown)
        shown << QStringLiteral("... og %1 til").arg(m_skipped.size() - Shown);
    m_sheet.ui().MsgBox(SkippedZeroCounts + QLatin1Char('\n') + shown.join(QLatin1Char('\n')),
                        MsgButtons::OK, MsgIcon::Information, Caption);
}

void CountSave::p_Failed(const std::exception& error, PostingMarks& marks)
{
    SheetContext& s = m_sheet;
    s.setLastError(host::describe(error));
    // Within this program the marks say exactly what was posted; pending
    // marks left by a cut-off save stay until a save settles them.
    if (m_marked)
        marks.ClearPending();
    s.p_ShowError(QStringLiteral("Save"), s.lastError(), false);
    s.p_LogError(QStringLiteral("Save"), error);
    s.p_ClearStoredSheet();
    s.createdLocationList().Clear();
    m_lagerh.reset();
}

} // namespace component
