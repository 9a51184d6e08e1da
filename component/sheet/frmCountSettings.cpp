#include "component/sheet/frmCount.h"

#include "component/save/HoldOverSave.h"
#include "component/save/PostingMarks.h"

#include "component/common/DateFormat.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowPlacement.h"
#include "component/doublecount/DoubleCount.h"
#include "component/output/BlindCount.h"
#include "component/sheet/SheetSettings.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

#include <QFile>
#include <algorithm>

namespace component {

namespace {
using sheet_settings::App;
using sheet_settings::BaseAmountKey;
using sheet_settings::DoubleCountKey;
using sheet_settings::GeneralSection;
const QString PlacementApp = QStringLiteral("frmCount_StorageCount");
} // namespace

void frmCount::Activated()
{
    if (m_Activated)
        return;
    m_Activated = true;
    p_LoadSettings();
}

void frmCount::p_LoadSettings()
{
    try {
        const host::settings::SettingsStore store;
        p_SetDoubleCountHandling(store.read(App, GeneralSection, DoubleCountKey));
        p_SetIsImportCountInBaseAmount(ToAmount(store.read(App, GeneralSection, BaseAmountKey, QStringLiteral("0")))
                                       != host::Amount());
        ApplyStoredBlind(*this);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("frmCount.p_LoadSettings"), e);
    }
    // Only an empty sheet takes the stored one; either way it keeps it from now on.
    const bool hadLines = m_Lines.RowCount() > 0;
    p_RestoreStoredSheet();
    if (hadLines)
        return;
    // A sheet left behind (by an interrupted save, by a command without a
    // window, or by a program that ended) is not saved yet; the user is told which.
    m_IsDirty = m_Lines.RowCount() > 0;
    if (m_IsDirty)
        ui().balloonTip(*this,
                        QString::number(m_Lines.RowCount())
                            + (PostingMarks(m_Lines, m_Lines.saveMarkColumn()).HasPending()
                                   ? QStringLiteral(" linjer fra en avbrutt lagring er ikke lagret ennå.")
                                   : QStringLiteral(" linjer fra forrige gang er ikke lagret ennå.")),
                        MsgIcon::Information, 15000);
    lcReg().setRows(m_Lines.RowCount() + 1);
    lcReg().Refresh();
    p_ShowLineCount();
}

void frmCount::p_RestoreStoredMoment(const QString& date, const QString& timeIndex)
{
    // A stored text that is no count date (a settings file edited by hand)
    // leaves the sheet at today, as the window's own date field would.
    const std::optional<QDate> day = date.trimmed().isEmpty() ? std::nullopt : ReadCountDate(date, *m_us);
    if (!day || *day > m_us->clock().today())
        return;
    setCountMoment(date, ToLong(timeIndex));
}

void frmCount::p_SaveUserSettings()
{
    try {
        host::settings::SettingsStore store;
        store.write(App, GeneralSection, DoubleCountKey, m_DoubleCount ? m_DoubleCount->SelectedOption() : QString());
        store.write(App, GeneralSection, BaseAmountKey, m_IsCountInBaseAmount ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("frmCount.p_SaveUserSettings"), e);
    }
}

void frmCount::QueryClose()
{
    if (!p_SettleUnsavedChanges(QStringLiteral("frmCount.QueryClose")))
        return;
    // Saved, or declined by the user: nothing is left to bring back but
    // the lines a reviewed save held back for a recount, which stay stored.
    if (m_SheetLock) {
        if (!HoldOverSave::HoldsOnlyRecounts(m_Lines)) {
            m_Lines.clear();
            p_ClearStoredSheet();
        }
        m_SheetLock.reset();
    }
    p_SaveUserSettings();
    if (!m_TempFile.isEmpty() && QFile::exists(m_TempFile))
        QFile::remove(m_TempFile);
    m_TempFile.clear();
    m_CreatedLocations.Clear();
    try {
        SaveWindowPlacement(*this, PlacementApp);
    } catch (const std::exception& e) {
        p_LogError(QStringLiteral("frmCount.QueryClose"), e);
    }
    // The menu service goes with the window: its command may be the one running.
    m_DoubleCount.reset();
    Close();
}

} // namespace component
