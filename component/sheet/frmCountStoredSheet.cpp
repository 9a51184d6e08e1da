/*
 * Keeps the unsaved count sheet in a sheet store outside the window, kept per database identity
 * and client number and guarded by a sheet lock. p_RestoreStoredSheet takes the lock, loads the
 * stored lines into an empty sheet (or takes over a sheet the older version kept in the settings,
 * after checking it belongs to this database), and tells about sheets of the same company in other
 * databases. p_StoreSheet writes the changed lines together with a past count moment;
 * p_JournalChanged starts a timer on changes and p_WriteJournal reports a failing write only once
 * until one succeeds. A failed restore leaves a problem text that makes every later store refuse.
 */
#include "component/sheet/frmCount.h"

#include "component/common/DateFormat.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

namespace component {

namespace {
using host::sheetstore::SheetOwner;
using host::sheetstore::StoredSheet;
using sheet_settings::App;
using sheet_settings::CountDateKey;
using sheet_settings::CountTimeKey;
using sheet_settings::ListDataKey;
const QString StoreRoutine = QStringLiteral("frmCount.p_StoreSheet");
} // namespace

QString frmCount::storedSheetSection() const
{
    // Settings section for the older version's sheet, one per client number, with "0" when the
    // session has none.
    return QStringLiteral("Session_c") + m_us->getprop(QStringLiteral("client_number"), QStringLiteral("0")).toString();
}

SheetOwner frmCount::storedSheetOwner() const
{
    // Unlike the settings section, the owner also carries the database identity, so one company
    // number in two databases keeps two sheets.
    return {m_us->database().identity(), m_us->getprop(QStringLiteral("client_number"), QStringLiteral("0")).toString()};
}

host::sheetstore::SheetStore& frmCount::p_SheetStore()
{
    // Created once, from the session's registered object when there is one, otherwise locally.
    if (!m_SheetStore) {
        const QString progId = QString::fromLatin1(host::sheetstore::SheetStore::ProgId);
        m_SheetStore = m_us->hasObject(progId) ? m_us->create<host::sheetstore::SheetStore>(progId)
                                               : std::make_unique<host::sheetstore::SheetStore>();
    }
    return *m_SheetStore;
}

void frmCount::p_RestoreStoredSheet()
{
    // Cleared so a restore that now succeeds lifts an earlier failure.
    m_StoredSheetProblem.clear();
    bool restored = false;
    try {
        host::sheetstore::SheetStore& store = p_SheetStore();
        // The lock is taken before anything is read; if acquiring it throws, the catch below
        // leaves the store untouched.
        m_SheetLock = host::sheetstore::SheetLock::acquire(store.folder(), storedSheetOwner(), m_StoredSheetWait);
        if (!m_Lines.isEmpty()) {
            // Lines put on the sheet before it opened are the sheet from now on.
            m_Lines.markAllChanged();
            return;
        }
        StoredSheet stored = store.load(storedSheetOwner());
        // An empty store falls back to the older version's settings.
        const bool older = stored.lines.isEmpty();
        if (older)
            stored = p_OlderStoredSheet();
        // Set before the lines are loaded, so a failure from here on clears a half-loaded sheet.
        restored = true;
        m_Lines.setText(stored.lines.join(QChar(TextTable::DefaultRowSeparator)));
        if (!m_Lines.isEmpty())
            p_RestoreStoredMoment(stored.countDate, stored.countTime);
        // Loaded lines count as already written, so only later edits reach the store.
        m_Lines.markWritten();
        // If p_StoreSheet throws, the settings keys stay filled and the catch clears the lines, so
        // the takeover is tried again next time.
        if (older && !m_Lines.isEmpty()) {
            // Taken over: from now on it lives in the store, and only there.
            m_Lines.markAllChanged();
            p_StoreSheet();
            host::settings::SettingsStore settings;
            for (const QString& key : {ListDataKey, CountDateKey, CountTimeKey})
                settings.write(App, storedSheetSection(), key, QString());
        }
        p_TellSheetsElsewhere(store);
    } catch (const std::exception& e) {
        // Whatever the store holds stays as it is: this window neither
        // shows it nor writes over it.
        m_SheetLock.reset();
        if (restored)
            m_Lines.clear();
        m_Lines.markWritten();
        m_StoredSheetProblem = host::describe(e);
        m_error = m_StoredSheetProblem;
        // A command reports it as its own failure.
        if (m_Journalled)
            p_ShowError(StoreRoutine, m_StoredSheetProblem, true);
    }
}

StoredSheet frmCount::p_OlderStoredSheet()
{
    const host::settings::SettingsStore settings;
    const QString text = settings.read(App, storedSheetSection(), ListDataKey);
    // Nothing stored in the settings gives an empty sheet.
    if (text.isEmpty())
        return {};
    const TextTable lines(text);
    // A foreign sheet gives an empty result, so the caller neither loads it nor clears its
    // settings keys.
    if (!p_IsOurSheet(lines)) {
        p_TellAboutStoredSheet(QStringLiteral("Et ulagret telleark med %1 linjer fra en eldre versjon for firma %2 hører "
                                              "ikke til %3; det blir liggende i innstillingene til det firmaet åpnes.")
                                   .arg(lines.RowCount())
                                   .arg(storedSheetOwner().company, storedSheetOwner().database));
        return {};
    }
    StoredSheet sheet;
    sheet.countDate = settings.read(App, storedSheetSection(), CountDateKey);
    sheet.countTime = settings.read(App, storedSheetSection(), CountTimeKey);
    for (int row = 1; row <= lines.RowCount(); ++row)
        sheet.lines << lines.RowText(row);
    return sheet;
}

bool frmCount::p_IsOurSheet(const TextTable& lines)
{
    // The older version kept one sheet per company number: it is this
    // database's when its positions are this database's positions of its
    // items (and the items of positions still to be made are here).
    const int identCol = m_Lines.col().ident;
    // The first line that fails the check rejects the whole sheet; each line costs one query.
    for (int row = 1; row <= lines.RowCount(); ++row) {
        const QString item = host::db::quoteText(lines.TextArray(identCol, row));
        const qint32 position = ToLong(lines.TextArray(SheetLines::StockIdColumn, row));
        // A positive position must be a varelager row of this item; a position of 0 or an
        // unreadable one only needs the item to exist.
        const QString sql = position > 0
            ? QStringLiteral("select count(*) as it from c..varelager where id = %1 and vareident = %2").arg(position).arg(item)
            : QStringLiteral("select count(*) as it from c..varer where varenr = %1").arg(item);
        if (ToLong(m_us->db().getsql(sql, QStringLiteral("it"), 0)) == 0)
            return false;
    }
    return true;
}

void frmCount::p_TellSheetsElsewhere(host::sheetstore::SheetStore& store)
{
    const SheetOwner owner = storedSheetOwner();
    std::vector<host::sheetstore::SheetElsewhere> others;
    try {
        others = store.elsewhere(owner);
    } catch (const std::exception& e) {
        p_LogError(StoreRoutine, e); // only a notice is lost
    }
    for (const host::sheetstore::SheetElsewhere& other : others)
        p_TellAboutStoredSheet(QStringLiteral("Firma %1 har også et ulagret telleark med %2 linjer i %3; det hører til "
                                              "den databasen og blir liggende der.")
                                   .arg(owner.company)
                                   .arg(other.lines)
                                   .arg(other.database));
}

void frmCount::p_TellAboutStoredSheet(const QString& text)
{
    // The window is not held up by a notice as it opens; a command prints it.
    if (m_Journalled)
        ui().balloonTip(*this, text, MsgIcon::Information, 15000);
    else
        ui().MsgBox(text, MsgButtons::OK, MsgIcon::Information, GetMessage(QStringLiteral("form_caption"), m_Messages));
}

void frmCount::p_StoreSheet()
{
    if (!m_SheetLock) {
        // After a failed restore nothing is written, so the stored copy cannot be overwritten.
        if (!m_StoredSheetProblem.isEmpty())
            throw host::Error(QStringLiteral("Tellearket er ikke lagret: ") + m_StoredSheetProblem);
        // Never activated (embedded): the sheet takes its stored copy over now.
        m_SheetLock = host::sheetstore::SheetLock::acquire(p_SheetStore().folder(), storedSheetOwner(), m_StoredSheetWait);
        // All lines are marked changed so the first write replaces the stored copy.
        m_Lines.markAllChanged();
    }
    // The moment in force, not a date still being typed.
    const QString date = m_CountMoment.section(QLatin1Char(' '), 0, 0);
    const std::optional<QDate> day = ReadCountDate(date, *m_us);
    const bool past = day && *day != m_us->clock().today();
    host::sheetstore::SheetChanges changes;
    // Date and time are stored only for a past day, so a sheet counted today reopens at today.
    changes.countDate = past ? date : QString();
    changes.countTime = past ? QString::number(cmbTid.ListIndex()) : QString();
    m_Lines.journalInto(changes);
    p_SheetStore().write(storedSheetOwner(), changes);
    // Marked written only after the write returned, so a failed write leaves the changes for the
    // next try.
    m_Lines.markWritten();
    // A pending journal timer is stopped, since its changes are now written.
    m_JournalTimer.stop();
}

void frmCount::p_ClearStoredSheet()
{
    try {
        // Writing the sheet as it now stands is how the stored copy is cleared; QueryClose empties
        // m_Lines before calling this.
        p_StoreSheet();
    } catch (const std::exception& e) {
        m_error = host::describe(e);
        p_ShowError(StoreRoutine, m_error, true);
        p_LogError(StoreRoutine, e);
    }
}

void frmCount::p_JournalChanged()
{
    // Started only when journalled, locked and not already running, so many edits within one
    // interval give one write.
    if (m_Journalled && m_SheetLock && !m_JournalTimer.isActive())
        m_JournalTimer.start();
}

void frmCount::p_WriteJournal()
{
    try {
        p_StoreSheet();
        // Reset so a failure after a success is reported again.
        m_JournalFailing = false;
    } catch (const std::exception& e) {
        // Tried again at the next change; the user is told once.
        if (!m_JournalFailing) {
            p_ShowError(StoreRoutine, host::describe(e), true);
            p_LogError(StoreRoutine, e);
        }
        m_JournalFailing = true;
    }
}

} // namespace component
