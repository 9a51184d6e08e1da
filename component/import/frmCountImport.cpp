/*
 * Implements frmCount's count-file import. p_ReadCountFile asks for a file, reads it with
 * FileReader and lets frmRead work on the same reader. p_ImportCountFile then feeds every row to a
 * CountImport, which writes to the sheet and to an ImportLog, and p_ShowImportOutcome reports the
 * result. p_AddCountLine puts m_Vare's current item on a sheet row and fills in storage and
 * location from the given ids, or else from a single default storage or a single position. The
 * remaining helpers look up the item's positions through a SQL combo query.
 */
#include "component/sheet/frmCount.h"

#include "component/common/Help.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/import/CountImport.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vare.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace component {

using host::Amount;
using host::db::numberLiteral;

namespace {
const QString FileImportCaption = QStringLiteral("Henter data fra tellefil");
const QString FileImportLock = QStringLiteral("Innlesing av tellefil");
const QString CountFileFilter = QStringLiteral("Tellefiler (*.csv *.txt *.xlsx *.ods *.xls);;Alle filer (*)");
} // namespace

void frmCount::p_ReadCountFile()
{
    // A dirty sheet is first passed to p_Clean; if the sheet is still dirty afterwards, the import
    // does not start.
    if (m_IsDirty) {
        p_Clean();
        if (m_IsDirty)
            return;
    }
    host::settings::SettingsStore store;
    // The folder of the last file read is offered as the start folder, and the chosen file's
    // folder is stored in its place before the file is read.
    const QString folder = store.read(sheet_settings::App, sheet_settings::ImportFileSection, sheet_settings::FilePathKey);
    const QString path = ui().FileOpen(QString(), CountFileFilter, folder);
    if (path.trimmed().isEmpty())
        return;
    store.write(sheet_settings::App, sheet_settings::ImportFileSection, sheet_settings::FilePathKey, QFileInfo(path).absolutePath());

    BusyPointer(ui());
    if (m_Menu)
        m_Menu->SetPanelText(1, GetMessageOr(m_Messages, QStringLiteral("reading_file"), QStringLiteral("Leser fil...")));
    // Processing events lets the busy pointer and the panel text show before the file read blocks.
    ui().processEvents();

    FileReader reader;
    reader.setUs(m_us);
    if (!reader.ReadFile(path)) {
        // What is wrong with the file, beside the host's own words for it.
        ui().MsgBox(GetMessage(QStringLiteral("msg_errRead"), m_Messages) + QStringLiteral("\r\n\r\n") + reader.GetError(),
                    MsgButtons::OK, MsgIcon::Critical, GetMessage(QStringLiteral("msg_warning"), m_Messages));
        NormalPointer(ui());
        return;
    }

    frmRead settings(ui());
    settings.setUs(m_us);
    settings.setReader(&reader);
    settings.setLay(m_Messages);
    NormalPointer(ui());
    ui().showModal(settings, this);
    ui().processEvents();
    // A cancelled dialog ends the import with nothing taken and the sheet's dirty flag unchanged.
    if (settings.DialogCancelled())
        return;

    if (m_Menu)
        m_Menu->SetPanelText(1, GetMessageOr(m_Messages, QStringLiteral("processing_file"),
                                             QStringLiteral("Prosesserer filen, vennligst vent...")));
    p_ShowImportOutcome(p_ImportCountFile(reader));
    // The sheet is marked dirty whatever the outcome, even when the import failed or took nothing.
    m_IsDirty = true;
}

void frmCount::p_ShowImportOutcome(const ImportOutcome& outcome)
{
    // A failed or empty import has said why already.
    if (outcome.failed || outcome.received == 0)
        return;
    const QString summary = outcome.Summary();
    if (m_Menu)
        m_Menu->SetPanelText(1, summary);
    ui().MsgBox(summary + QLatin1Char('.'), MsgButtons::OK, MsgIcon::Information,
                GetMessage(QStringLiteral("form_caption"), m_Messages));
}

ImportOutcome frmCount::p_ImportCountFile(FileReader& reader)
{
    ProgressScope progress(ui(), FileImportCaption, this);
    progress.window().setBallonTips(
        GetMessageOr(m_Messages, QStringLiteral("processing_file"), QStringLiteral("Prosesserer filen, vennligst vent...")));
    ImportLog log;
    int rowsRead = 0;
    try {
        // An empty file returns a default outcome with received 0, so p_ShowImportOutcome stays
        // silent and no log is opened.
        if (reader.Rowcount() < 1)
            return {};
        // The result of Open is not checked. When no file could be made, path() is empty and the
        // log is never written or shown, but its entries still reach the outcome.
        log.Open(ImportLog::CountFileHeader, m_us->clock().now());
        ImportRules rules;
        rules.lockDescription = FileImportLock;
        rules.caption = FileImportCaption;
        // A positive day count in txtdager sets rules.doubleCountWindow from those days and
        // m_CountMoment; zero or less leaves the rules without a window.
        const Amount days = ToAmount(txtdager.Text());
        if (days > Amount())
            rules.doubleCountWindow = CountImport::DaysWindow(days, m_CountMoment);
        {
            // This inner scope destroys the CountImport before the log is written or discarded.
            CountImport import(*this, log, progress.window(), rules);
            for (int row = 1; row <= reader.Rowcount(); ++row) {
                // rowsRead tracks the row in progress, so an exception partway through reports the
                // rows reached so far.
                rowsRead = row;
                import.Row(row, int(std::lround(double(row) / reader.Rowcount() * 100)),
                           {reader.GetColValueType(ColType::ITEMID, row), reader.GetColValueType(ColType::counted, row),
                            reader.GetColValueType(ColType::Location, row), reader.GetColValueType(ColType::Storage, row),
                            QString::number(reader.FileRow(row))});
            }
            import.End();
        }
        rowsRead = reader.Rowcount();
        p_ShowLineCount();
        progress.window().Hide();

        // A log with rejections is shown and kept as m_TempFile; otherwise its file is deleted.
        if (log.RejectedCount() > 0 && !log.path().isEmpty()) {
            log.Write(rowsRead);
            ImportLog::Show(ui(), log.path());
            m_TempFile = log.path();
        } else {
            // Nothing to show: an empty log would only be left behind.
            log.Discard();
        }
        lcReg().Refresh();
        return log.Outcome(rowsRead);
    } catch (const std::exception& e) {
        ui().MsgBox(host::describe(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Readfile"));
        log.Discard();
        NormalPointer(ui());
        // The log is discarded before Outcome is taken, so the failed outcome has an empty
        // logPath.
        ImportOutcome outcome = log.Outcome(rowsRead);
        outcome.failed = true;
        lcReg().Refresh();
        p_ShowLineCount();
        return outcome;
    }
}

int frmCount::p_AddCountLine(qint32 storageId, const QString& storageName, qint32 locationId,
                             const QString& locationName, Amount quantity, int targetRow)
{
    const auto& c = m_Lines.col();
    const QString item = m_Vare->GetPropertyOnCurrent(QStringLiteral("varenr"));
    if (item.trimmed().isEmpty())
        throw host::Error(
            QStringLiteral("Kan ikke legge til vare. Varenummer ble ikke funnet i objektet som holder vareinformasjon"));
    // A positive targetRow overwrites that row; otherwise a new row is appended.
    const int row = targetRow > 0 ? targetRow : m_Lines.append();
    setCell(row, c.ident, item);
    setCell(row, c.itemname, m_Vare->GetPropertyOnCurrent(QStringLiteral("varenavn1")));

    // Without a storage id, the row takes the single default storage, or else the item's storage
    // when it has exactly one; otherwise the storage stays empty. A given locationId is used only
    // together with a given storage.
    if (storageId <= 0) {
        qint32 defaultId = 0;
        QString defaultName;
        TextTable storages;
        if (p_GetDefaultStorage(defaultId, defaultName)) {
            setCell(row, c.storage_id, QString::number(defaultId));
            setCell(row, c.storage, defaultName);
        } else if (p_GetItemStorages(storages, item); storages.RowCount() == 1) {
            setCell(row, c.storage_id, storages.TextArray(1, 1));
            setCell(row, c.storage, storages.TextArray(2, 1));
        }
    } else {
        setCell(row, c.storage_id, QString::number(storageId));
        setCell(row, c.storage, storageName);
        if (locationId > 0) {
            setCell(row, c.location_id, QString::number(locationId));
            setCell(row, c.location, locationName);
        }
    }
    // When a storage is set but no location, a location is filled in only when the item has
    // exactly one in that storage.
    if (ToAmount(cell(row, c.storage_id)) > Amount() && cell(row, c.location_id).isEmpty()) {
        TextTable locations;
        p_GetItemLocations(locations, ToLong(cell(row, c.storage_id)), item);
        if (locations.RowCount() == 1) {
            setCell(row, c.location_id, locations.TextArray(1, 1));
            setCell(row, c.location, locations.TextArray(2, 1));
        }
    }
    p_FillStockFigures(row, true);

    // A zero factor becomes 1. Unless counts are in base units, the stored count is quantity times
    // factor: 3 with factor 12 gives 36.
    Amount factor = ToAmount(m_Vare->GetPropertyOnCurrent(QStringLiteral("omregningsfaktor")));
    if (factor == Amount())
        factor = Amount::fromUnits(1);
    setCell(row, c.unit, m_Vare->GetPropertyOnCurrent(QStringLiteral("enhet")));
    setCell(row, c.UnitConversionFactor, factor.toString());
    setCell(row, c.baseUnit, m_Vare->GetPropertyOnCurrent(QStringLiteral("base_unit")));
    setCell(row, c.count, (m_IsCountInBaseAmount ? quantity : quantity * factor).toString());
    m_Lines.forgetFilledOut(row);
    return row;
}

bool frmCount::p_GetDefaultStorage(qint32& storageId, QString& storageName)
{
    // The default storage is looked up once and cached; -1 marks that there is no single storage,
    // so the list is not fetched again.
    if (!m_DefaultStorage) {
        TextTable storages;
        storages.SetContents(m_LagerAdm->getlist());
        // Row 1 is deleted before the rows are counted, so a default exists only when exactly one
        // row remains.
        storages.DeleteRow(1);
        m_DefaultStorage = storages.RowCount() == 1
            ? std::pair(ToLong(storages.TextArray(1, 1)), storages.TextArray(2, 1))
            : std::pair(qint32(-1), QString());
    }
    if (m_DefaultStorage->first < 0)
        return false;
    storageId = m_DefaultStorage->first;
    storageName = m_DefaultStorage->second;
    return true;
}

QString frmCount::p_SelectHTLocation(const QString& item, qint32 storageId, QString& locationId)
{
    const BusyPointerScope busy(ui());
    QString name;
    try {
        const TextTable positions(GetArticlesInStorage(item, storageId));
        for (int row = 1; row <= positions.RowCount(); ++row) {
            // Column 3 is the location id. Rows whose id is not positive are skipped, and the
            // first other row in storage-then-name order is taken.
            if (ToLong(positions.TextArray(3, row)) > 0) {
                name = positions.TextArray(4, row);
                locationId = positions.TextArray(3, row);
                break;
            }
        }
    } catch (const std::exception& e) {
        // On an exception, locationId keeps the value the caller passed in, and the name returned
        // is empty.
        p_ShowError(QStringLiteral("p_SelectHTLocation"), host::describe(e), false);
    }
    return name;
}

QString frmCount::GetArticlesInStorage(const QString& item, qint32 storageId)
{
    try {
        QString sql = QStringLiteral(
                          ";;SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as Lokasjonsnavn"
                          ", isnull(inn,0)-isnull(ut,0) as Antall"
                          " FROM (c..Varelager VL left join c..Lager L on VL.Lager=L.ID)"
                          " LEFT JOIN c..Varelokasjon LOK on VL.LokasjonID=LOK.ID"
                          " WHERE Vareident=")
            + p_QuoteSqlText(item, 20);
        // A storage id of 0 or below adds no filter, so every storage's positions are listed.
        if (storageId > 0)
            sql += QStringLiteral(" AND LagerID=") + numberLiteral(qint64(storageId));
        sql += QStringLiteral(" ORDER BY L.ID, LOK.Navn");
        return m_us->stdlib().runcomboquery(sql);
    } catch (const std::exception& e) {
        // A failure is logged and gives empty text, which parses as an empty table for
        // p_SelectHTLocation.
        p_LogError(QStringLiteral("GetArticlesInStorage"), e);
        return QString();
    }
}

QString frmCount::p_QuoteSqlText(const QString& text, int maxLength) { return host::db::quoteText(text, maxLength); }

} // namespace component
