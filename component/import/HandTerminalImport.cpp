/*
 * Runs the hand-terminal import into the count sheet, and two settings actions beside it. run
 * fetches the counts left in the terminal's drop folder and tags each row with the file line it
 * came from. It then settles the storage and any repeated counts, and feeds every row through a
 * CountImport under a progress window before finishing the log. The stored session start date
 * bounds the double-count check, and the user is asked about it again when it is long past.
 * Afterwards the terminal's files are put away according to the outcome, and any files left are
 * reported.
 */
#include "component/import/HandTerminalImport.h"

#include "component/common/DateFormat.h"
#include "component/common/Grid.h"
#include "component/common/Help.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/import/CountImport.h"
#include "component/import/ImportEnd.h"
#include "component/import/TerminalAnswers.h"
#include "component/import/trec.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/qHandTerminal.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace component {

namespace {

const QString TerminalCaption = QStringLiteral("Henter data fra terminal/fil");
const QString TerminalLock = QStringLiteral("Innlesing av tellefil fra terminal");
using sheet_settings::App;
using sheet_settings::SessionSection;
using sheet_settings::SessionDateKey;
const QString SessionDateFormat = QStringLiteral("dd.MM.yyyy");
// A session date older than this many days is questioned.
constexpr qint64 SessionDays = 60;

std::unique_ptr<host::terminal::qHandTerminal> makeTerminal(host::Session& us)
{
    // Each call makes a new terminal reading from the drop folder, so run and settings each work
    // on their own object.
    auto terminal =
        us.create<host::terminal::qHandTerminal>(QString::fromLatin1(host::terminal::qHandTerminal::ProgId));
    terminal->setSourceId(host::terminal::qHandTerminal::DropFolderSource);
    return terminal;
}

// The stored session date as a date; a text that is no date counts as
// none, so the counting session starts today.
QDate storedSessionDate(const QString& text, const host::Clock& clock)
{
    const QVariant date = CompleteDate(text, QVariant(), clock);
    return date.isValid() ? date.toDateTime().date() : clock.today();
}

// The start of the counting session: the stored date, questioned when it
// is long past (No starts the session today), and stored again.
QDate askSessionDate(SheetContext& s)
{
    host::settings::SettingsStore store;
    const host::Clock& clock = s.us()->clock();
    // An empty stored value counts as missing, so the session starts today.
    QString text = store.read(App, SessionSection, SessionDateKey, clock.today().toString(SessionDateFormat));
    if (text.trimmed().isEmpty())
        text = clock.today().toString(SessionDateFormat);
    QDate date = storedSessionDate(text, clock);
    // Example: a date stored 70 days ago is past 60, so the user is asked; No starts the session
    // today and Yes keeps the old date. Either way the date is written back in the stored format.
    if (date.daysTo(clock.today()) > SessionDays) {
        const QString shown = date.toString(SessionDateFormat);
        if (s.ui().MsgBox(GetMessage(QStringLiteral("msg_dobbelOld"), s.messages()).replace(QLatin1String("%1"), shown),
                          MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Dato for siste telling"))
            == MsgAnswer::No)
            date = clock.today();
    }
    store.write(App, SessionSection, SessionDateKey, date.toString(SessionDateFormat));
    return date;
}

bool namesField(const TextTable& received, const QString& field) { return received.FindColumn(field, 1, 1) > 0; }

// Says why each file the terminal left in its folder stays there; answers them.
QStringList sayFilesLeft(SheetContext& s, host::terminal::qHandTerminal* terminal)
{
    // terminal is null when makeTerminal raised inside run, so the failure path can still call
    // this.
    const QStringList notices = terminal ? terminal->takeNotices() : QStringList();
    if (!notices.isEmpty())
        s.ui().MsgBox(notices.join(QStringLiteral("\r\n")), MsgButtons::OK, MsgIcon::Exclamation,
                      QStringLiteral("Håndterminal"));
    return notices;
}

// Where each received row came from, as the log names it, kept in a field
// of the row so that it stays with the row when repeats are merged.
const QString OriginField = QStringLiteral("Origin");

void markOrigins(TextTable& received, const QList<host::terminal::CountOrigin>& origins)
{
    // Origins match rows by position, so they are used only with exactly one per data row: 5 rows
    // (header plus 4 counts) need 4 origins. Otherwise no Origin column is added and the rows
    // carry no origin of their own.
    if (received.RowCount() < 2 || origins.size() != received.RowCount() - 1)
        return;
    // The new column goes after the last one, so the existing fields keep their columns.
    const int col = received.ColCount() + 1;
    received.SetTextArray(col, 1, OriginField);
    for (int row = 2; row <= received.RowCount(); ++row) {
        const host::terminal::CountOrigin& origin = origins[row - 2];
        received.SetTextArray(col, row,
                              QStringLiteral("%1 i %2").arg(origin.line).arg(QFileInfo(origin.file).fileName()));
    }
}

} // namespace

ImportOutcome HandTerminalImport::run(const TerminalAnswers& answers)
{
    // The temporary file of an earlier import is deleted and forgotten first, even when this
    // import then fails.
    if (!m_sheet.tempFile().isEmpty() && FileExists(m_sheet.tempFile()))
        QFile::remove(m_sheet.tempFile());
    m_sheet.setTempFile(QString());

    ImportLog log;
    // How far the loop got, so that a failure can report the rows reached so far.
    int rowsRead = 0;
    std::unique_ptr<host::terminal::qHandTerminal> terminal;
    try {
        terminal = makeTerminal(*m_sheet.us());
        const QDate sessionDate = askSessionDate(m_sheet);

        TextTable counts(terminal->FetchData());
        markOrigins(counts, terminal->fetchedOrigins());
        // Row 1 holds the field names, so fewer than 2 rows means nothing was counted.
        if (counts.RowCount() < 2) {
            ImportOutcome none;
            none.filesLeft = sayFilesLeft(m_sheet, terminal.get());
            m_sheet.ui().MsgBox(GetMessage(QStringLiteral("msg_no_terminaldata"), m_sheet.messages()), MsgButtons::OK,
                        MsgIcon::Critical, GetMessage(QStringLiteral("msgbox_error_header1"), m_sheet.messages()));
            return none;
        }
        log.Open(ImportLog::TerminalHeader, m_sheet.us()->clock().now());
        const bool hasLocation = namesField(counts, QStringLiteral("Location"));
        // The user is asked for a storage only when the rows name neither a location nor a
        // storage; 0 keeps each row's own StorageID.
        const qint32 chosenStorage =
            !hasLocation && !namesField(counts, QStringLiteral("StorageID")) ? answers.storage(m_sheet) : 0;
        // Repeats are merged or dropped before the loop, because that removes rows from counts.
        // Cancel discards the log that was just opened and imports nothing.
        if (!CheckDuplicateCounts(m_sheet, counts, chosenStorage, answers.duplicates)) {
            log.Discard();
            ImportOutcome none;
            none.filesLeft = sayFilesLeft(m_sheet, terminal.get());
            return none;
        }

        ProgressScope progress(m_sheet.ui(), TerminalCaption, &m_sheet.form());
        ImportRules rules;
        rules.lockDescription = TerminalLock;
        rules.caption = TerminalCaption;
        rules.firstLine = 2;
        // Rows have no location field here, so each takes the item's first location in its
        // storage.
        rules.selectLocation = !hasLocation;
        // The session date as a date of the database, never the stored text.
        rules.doubleCountWindow =
            CountImport::SinceWindow(DbDateLiteral(sessionDate, QVariant(), &m_sheet.us()->db(), true));
        const int rows = counts.RowCount();
        {
            CountImport import(m_sheet, log, progress.window(), rules);
            for (int row = 2; row <= rows; ++row) {
                // Data rows reached, not counting the header row.
                rowsRead = row - 1;
                const QString storage = chosenStorage > 0
                    ? QString::number(chosenStorage)
                    : GetRecordValue(QStringLiteral("StorageID"), row, counts).trimmed();
                import.Row(row, int(std::lround(double(row) / rows * 100)),
                           {GetRecordValue(QStringLiteral("ArticleID"), row, counts).trimmed(),
                            GetRecordValue(QStringLiteral("Amount"), row, counts).trimmed(),
                            GetRecordValue(QStringLiteral("Location"), row, counts).trimmed(), storage,
                            GetRecordValue(OriginField, row, counts)});
            }
            import.End();
        }
        progress.window().Hide();
        rowsRead = rows - 1;
        FinishImport(m_sheet, log, rowsRead);
    } catch (const std::exception& e) {
        // A failure returns before delHandterminalFile, so the terminal's files are not put away.
        ImportOutcome outcome = FailImport(m_sheet, log, rowsRead, e, QStringLiteral("p_HandTerminal"));
        outcome.filesLeft = sayFilesLeft(m_sheet, terminal.get());
        return outcome;
    }

    // Files are put away only after a completed import, told whether rows were refused and whether
    // the sheet holds lines.
    ImportOutcome outcome = log.Outcome(rowsRead);
    try {
        terminal->delHandterminalFile(outcome.rejected > 0, m_sheet.lines().RowCount() > 0);
    } catch (const std::exception& e) {
        // The lines are taken; only the files could not be put away.
        m_sheet.setLastError(host::describe(e));
        m_sheet.ui().MsgBox(m_sheet.lastError(), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("p_HandTerminal"));
    }
    outcome.filesLeft = sayFilesLeft(m_sheet, terminal.get());
    // The sheet's register is refreshed only after a completed import, whatever became of the
    // files.
    m_sheet.lcReg().Refresh();
    return outcome;
}

void HandTerminalImport::settings()
{
    try {
        makeTerminal(*m_sheet.us())->Activate();
    } catch (const std::exception& e) {
        m_sheet.ui().MsgBox(host::describe(e), MsgButtons::OK, MsgIcon::Critical,
                    GetMessageOr(m_sheet.messages(), QStringLiteral("msg_err_title"), QStringLiteral("Advarsel")));
    }
}

void HandTerminalImport::askSessionStart()
{
    host::settings::SettingsStore store;
    const host::Clock& clock = m_sheet.us()->clock();
    const QString typed = m_sheet.ui().InputBox(
        GetMessage(QStringLiteral("msg_dobbelTelling"), m_sheet.messages()),
        GetMessage(QStringLiteral("dato_sesjon"), m_sheet.messages()),
        store.read(App, SessionSection, SessionDateKey, clock.today().toString(SessionDateFormat)));
    // An empty answer keeps the stored date unchanged.
    if (typed.trimmed().isEmpty())
        return;
    // Kept as a full date, so that a typed "1.4" stays the first of April of this year.
    const QVariant date = CompleteDate(typed, QVariant(), clock);
    if (!date.isValid()) {
        m_sheet.ui().MsgBox(QStringLiteral("%1 er ikke en gyldig dato.").arg(typed), MsgButtons::OK,
                            MsgIcon::Exclamation, GetMessage(QStringLiteral("dato_sesjon"), m_sheet.messages()));
        return;
    }
    // Counts since the session began are double counts: a session that
    // begins after today would find none.
    if (date.toDateTime().date() > clock.today()) {
        m_sheet.ui().MsgBox(QStringLiteral("%1 er etter dagens dato.").arg(typed), MsgButtons::OK, MsgIcon::Exclamation,
                    GetMessage(QStringLiteral("dato_sesjon"), m_sheet.messages()));
        return;
    }
    // Written in the same day.month.year form that askSessionDate reads back.
    store.write(App, SessionSection, SessionDateKey, date.toDateTime().date().toString(SessionDateFormat));
}

} // namespace component
