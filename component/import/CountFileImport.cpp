/*
 * Runs the count-file import from the user's command: unsaved changes are settled, a file is
 * chosen from the remembered folder and read by a FileReader, its column settings are asked in
 * frmRead, and import then turns each reader row into an ImportRow for CountImport. The outcome is
 * shown and the sheet marked changed. An empty path, a failed read or a cancelled dialog ends the
 * command with nothing imported.
 */
#include "component/import/CountFileImport.h"

#include "component/common/Grid.h"
#include "component/common/Help.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "component/import/CountImport.h"
#include "component/import/FileReader.h"
#include "component/import/ImportEnd.h"
#include "component/import/frmRead.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetSettings.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/ui/MenuService.h"

#include <QFileInfo>
#include <cmath>

namespace component {

using host::Amount;

namespace {
const QString FileImportCaption = QStringLiteral("Henter data fra tellefil");
const QString FileImportLock = QStringLiteral("Innlesing av tellefil");
const QString CountFileFilter = QStringLiteral("Tellefiler (*.csv *.txt *.xlsx *.ods *.xls);;Alle filer (*)");
} // namespace

void CountFileImport::readCountFile()
{
    // p_Clean gets a chance to settle the changes; when the sheet is still dirty afterwards the
    // command stops.
    if (m_sheet.isDirty()) {
        m_sheet.p_Clean();
        if (m_sheet.isDirty())
            return;
    }
    host::settings::SettingsStore store;
    const QString folder =
        store.read(sheet_settings::App, sheet_settings::ImportFileSection, sheet_settings::FilePathKey);
    const QString path = m_sheet.ui().FileOpen(QString(), CountFileFilter, folder);
    if (path.trimmed().isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if reading it then fails.
    store.write(sheet_settings::App, sheet_settings::ImportFileSection, sheet_settings::FilePathKey,
                QFileInfo(path).absolutePath());

    FileReader reader;
    reader.setUs(m_sheet.us());
    bool read = false;
    {
        const BusyPointerScope busy(m_sheet.ui());
        if (m_sheet.menuService())
            m_sheet.menuService()->SetPanelText(
                1, GetMessageOr(m_sheet.messages(), QStringLiteral("reading_file"), QStringLiteral("Leser fil...")));
        // Events are processed so the busy pointer and panel text show before the blocking read.
        m_sheet.ui().processEvents();
        read = reader.ReadFile(path);
    }
    if (!read) {
        // What is wrong with the file, beside the host's own words for it.
        m_sheet.ui().MsgBox(GetMessage(QStringLiteral("msg_errRead"), m_sheet.messages()) + QStringLiteral("\r\n\r\n")
                                + reader.GetError(),
                            MsgButtons::OK, MsgIcon::Critical,
                            GetMessage(QStringLiteral("msg_warning"), m_sheet.messages()));
        return;
    }

    frmRead settings(m_sheet.ui());
    settings.setUs(m_sheet.us());
    settings.setReader(&reader);
    settings.setLay(m_sheet.messages());
    m_sheet.ui().showModal(settings, &m_sheet.form());
    m_sheet.ui().processEvents();
    if (settings.DialogCancelled())
        return;

    if (m_sheet.menuService())
        m_sheet.menuService()->SetPanelText(1, GetMessageOr(m_sheet.messages(), QStringLiteral("processing_file"),
                                             QStringLiteral("Prosesserer filen, vennligst vent...")));
    ShowImportOutcome(m_sheet, import(reader));
    // The sheet is marked changed whatever the outcome, even when no row was taken.
    m_sheet.setDirty(true);
}

ImportOutcome CountFileImport::import(FileReader& reader)
{
    ProgressScope progress(m_sheet.ui(), FileImportCaption, &m_sheet.form());
    progress.window().setBallonTips(GetMessageOr(m_sheet.messages(), QStringLiteral("processing_file"),
                                                 QStringLiteral("Prosesserer filen, vennligst vent...")));
    ImportLog log;
    int rowsRead = 0;
    try {
        // A reader without rows returns an empty outcome before the log is opened.
        if (reader.Rowcount() < 1)
            return {};
        log.Open(ImportLog::CountFileHeader, m_sheet.us()->clock().now());
        ImportRules rules;
        rules.lockDescription = FileImportLock;
        rules.caption = FileImportCaption;
        const Amount days = m_sheet.warningDays();
        // The double-count check runs only when the sheet's warning days are above zero.
        if (days > Amount())
            rules.doubleCountWindow = CountImport::DaysWindow(days, m_sheet.countMoment());
        {
            CountImport rows(m_sheet, log, progress.window(), rules);
            // Reader rows are 1-based and the percent is rounded, so row 1 of 3 reports 33 and the
            // last row 100. The reader's own file row number goes with each row as its place for
            // the log.
            for (int row = 1; row <= reader.Rowcount(); ++row) {
                // rowsRead follows the row being tried, so a failure reports how far the import
                // got.
                rowsRead = row;
                rows.Row(row, int(std::lround(double(row) / reader.Rowcount() * 100)),
                         { reader.GetColValueType(ColType::ITEMID, row), reader.GetColValueType(ColType::counted, row),
                           reader.GetColValueType(ColType::Location, row),
                           reader.GetColValueType(ColType::Storage, row), QString::number(reader.FileRow(row)) });
            }
            // End releases the lock and shows the merged rows before the rows object leaves scope
            // and the import is finished.
            rows.End();
        }
        rowsRead = reader.Rowcount();
        progress.window().Hide();
        FinishImport(m_sheet, log, rowsRead);
        m_sheet.lcReg().Refresh();
        return log.Outcome(rowsRead);
    } catch (const std::exception& e) {
        // Any std::exception ends the whole import through FailImport with the rows tried so far.
        return FailImport(m_sheet, log, rowsRead, e, QStringLiteral("Readfile"));
    }
}

} // namespace component
