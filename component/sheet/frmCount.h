#pragma once
#include "component/common/ErrorLogging.h"
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/sheet/Controls.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Amount.h"
#include "host/sheetstore/SheetStore.h"
#include "host/text/TextTable.h"
#include "host/ui/MenuService.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// The host's session and stock libraries are declared with SheetContext.
namespace host {
class HostObject;
namespace QSoekLib {
class QSoek;
}
namespace ui {
class qTemplate;
}
} // namespace host

namespace component {

using host::text::TextTable;

class CountLock;
class CountLockHold;
class DoubleCount;
class FileReader;
class SheetExport;
class frmBuzy;
class cExcel;
class Worksheet;
struct CountListChoice;
struct FilterChoice;
enum class FilterOutcome;
struct ImportOutcome;
struct TerminalAnswers;
struct ZeroCountChoice;
struct ZeroCountData;
struct ZeroCountStatement;
enum class MsgAnswer;

// The count sheet: one line per item, storage and location with the counted
// quantity beside the book stock of the count moment. This class holds the
// window's state and handlers; gui/frmCountView draws it. Its routines are
// split by concern over the files of this folder (load and layout, moment
// and figures, cell display, editing, lines, look-ups, double counts,
// commands, settings). Each of its commands that works on the lines as a
// whole (imports, fetch, zero count, export, save) is a class of its own
// over SheetContext, which the window implements; the routines below that
// name such a command hand it on. Its lines are a SheetLines that every
// fill, the save and the export go through.
class frmCount : public Form, public GridEvents, public host::ui::CommandBarEvents, public SheetContext {
    Q_OBJECT
public:
    explicit frmCount(Ui& ui);
    ~frmCount() override;

    // The session, set by reference before the window loads; the window's
    // double-count handler is created at the same moment.
    void setUs(host::Session* us);
    host::Session* us() const override { return m_us; }
    Ui& ui() const override { return Form::ui(); }
    Form& form() override { return *this; }

    // Loads the window (icon, tables, host libraries, p_InitSheet, centred,
    // count date today). Runs once; the entry class calls it before showing.
    void Load();
    bool isLoaded() const { return m_loaded; }

    // --- public members the host reaches through TheForm ---
    void Save();
    bool p_DoesItemExist(const QString& id);
    bool p_DoesItemExistEx(const QString& id, QString& itemFromEan) override;
    bool p_DoesEANExist(const QString& ean);
    // The item's stock positions in a storage (the imports).
    QString GetArticlesInStorage(const QString& item, qint32 storageId);
    // Called by the smart search with the chosen value.
    void smart_ItemSelected(const QString& value, int rowIndex);

    // --- controls of the window (the view mirrors them) ---
    TextBox txtDate;
    Button cmdTellDate{QStringLiteral("...")};
    ComboBox cmbTid;
    TextBox txtdager{QStringLiteral("1")};
    Label lblDato{QStringLiteral("Telledato")};
    Label lblTidspunkt{QStringLiteral("Tidspunkt")};
    Label lblAdvarsel{QStringLiteral("Advarsel dersom varen er telt siste")};
    Label lbldager{QStringLiteral("dag(er)")};
    CheckBox chkShowBaseAmount{QStringLiteral("Vis antall i grunnenhet")};
    CheckBox chkShowReserved{QStringLiteral("visreserverte")};
    // The command bars and the status bar; null before the window loaded.
    host::ui::qribbonhandler* menuService() const override { return m_Menu.get(); }
    Grid& lcReg() override { return *m_lcReg; }

    // --- events of the controls, raised by the view (or a test) ---
    void txtDate_LostFocus();
    void cmdTellDate_Click();
    void cmbTid_Click();
    void txtdager_Change();
    void txtdager_LostFocus();
    void chkShowReserved_Click();
    void chkShowBaseAmount_Click();

    // --- the sheet's lines and state ---
    SheetLines& lines() override { return m_Lines; }
    const SheetLines& lines() const override { return m_Lines; }
    const QString& countMoment() const override { return m_CountMoment; }
    QString countDateText() const override { return txtDate.Text(); }
    void setCountMoment(const QString& date, int timeIndex) override;
    host::Amount warningDays() const override;
    bool isDirty() const override { return m_IsDirty; }
    void setDirty(bool dirty) override { m_IsDirty = dirty; }
    bool isBulkLoading() const override { return m_IsBulkLoading; }
    void setBulkLoading(bool loading) override { m_IsBulkLoading = loading; }
    bool fillInCount() const override { return m_FillInCount; }
    void setFillInCount(bool fill) override { m_FillInCount = fill; }
    bool isCountInBaseAmount() const override { return m_IsCountInBaseAmount; }
    const QString& tempFile() const override { return m_TempFile; }
    void setTempFile(const QString& path) override { m_TempFile = path; }
    // The last error text of the sheet (a failed save, import or export).
    const QString& lastError() const override { return m_error; }
    void setLastError(const QString& text) override { m_error = text; }
    const TextTable& messages() const override { return m_Messages; }
    const TextTable& listLayout() const override { return m_ListLayout; }
    const TextTable& commandLayout() const { return m_CommandLayout; }
    // Ids (column 1) of the locations created from this sheet since the last save.
    const TextTable& createdLocations() const { return m_CreatedLocations; }
    TextTable& createdLocationList() override { return m_CreatedLocations; }
    void p_RememberCreatedLocation(qint32 id);
    // How long a pause waits for posting to finish, in milliseconds.
    void setLockWaitLimit(qint64 ms);
    bool isBlind() const override { return m_Blind; }
    void setBlind(bool blind) override { m_Blind = blind; }
    // Forgets whether the company uses item packages (asked again on next need).
    void p_ForgetHasPackages() { m_HasPackages.reset(); }

    // --- load and layout (frmCountLayout.cpp) ---
    void p_InitSheet();
    void p_RefreshSheet() override;
    void p_ShowLineCount() override;
    void p_CompleteUndefinedNames() override;

    // --- the stored copy of the sheet (frmCountStoredSheet.cpp)
    // Whose stored sheet this is: the company database and its number.
    host::sheetstore::SheetOwner storedSheetOwner() const;
    // Writes the sheet's changes to its stored copy now; throws host::Error
    // when it cannot (nothing is then half-written).
    void p_StoreSheet() override;
    // After a save or a clean the stored copy follows the sheet (empty when
    // the save took every line); a failure is shown and becomes lastError().
    void p_ClearStoredSheet() override;
    // The section in which an older version kept the stored sheet ("ListData"):
    // "Session_c" and the company number.
    QString storedSheetSection() const;
    // Why the stored sheet could not be opened (held by another program of
    // the user, unreadable); empty when it is this window's.
    const QString& storedSheetProblem() const { return m_StoredSheetProblem; }
    // How long the first activation waits for another program to let go of the sheet.
    void setStoredSheetWait(int ms) { m_StoredSheetWait = ms; }
    // The window writes every change within a second; a command without a
    // window writes when it is done (p_StoreSheet) and reports a stored
    // sheet it cannot open itself (storedSheetProblem).
    void setJournalled(bool journalled) { m_Journalled = journalled; }

    // --- count moment and stock figures (frmCountMoment.cpp, frmCountFigures.cpp) ---
    bool p_IsHistoricCount() override;
    host::Amount p_GetConversionFactor(int row) const;
    void p_FillStockFigures(int row, bool noRedraw) override;
    // The count and difference of a line that has just come to its stock
    // position: filled out with its book stock, or the difference against it.
    void p_SettleCountOfPosition(int row);
    void p_RecalculateForMoment();
    // Book stock of a line at the count moment.
    host::Amount p_BookStock(int row) override;
    // txtDate, a blank and the time value of the selected time of day.
    QString p_SelectedMoment() const;
    // The last step of the load: the count date is today.
    void p_SetCountDateToday();

    // --- cell display and look (frmCountDisplay.cpp) ---
    QString lcReg_Fetch(int col, int row);
    // What the grid shows of a line, the export writing the same: a
    // quantity in the line's unit (in base units while chkShowBaseAmount is
    // ticked), rounded to 2 decimals; the count or difference, empty when
    // not counted; the book stock, with the reserved quantity when shown;
    // the unit of those quantities.
    host::Amount p_ShownAmount(int row, host::Amount value) const override;
    QString p_ShownQuantity(int row, host::Amount value) const override;
    QString p_ShownCount(int row, int dataCol) const override;
    QString p_ShownBook(int row, host::Amount book) const override;
    QString p_ShownUnit(int row) const override;
    bool showsReserved() const override { return chkShowReserved.Value(); }
    void lcReg_FetchLayout(int col, int row, CellLook& look);

    // --- line entry and editing (frmCountEditing.cpp, frmCountLines.cpp)
    void lcReg_StartEdit(int col, int row, bool& cancel);
    void lcReg_CheckEdit(int col, int row, QString& text, bool& cancel);
    void lcReg_ButtonClick(int col, int row, const QString& text);
    void lcReg_JumpKey(int col, int row, int keyCode, bool& handled);
    void lcReg_Click(int col, int row);
    void lcReg_SelChange(int col, int row);
    void lcReg_LookupKey(int col, int row);
    // GridEvents of lcReg, routed to the handlers above.
    void StartEdit(Grid&, int col, int row, bool& cancel) override { lcReg_StartEdit(col, row, cancel); }
    void CheckEdit(Grid&, int col, int row, QString& text, bool& cancel) override
    {
        lcReg_CheckEdit(col, row, text, cancel);
    }
    void ButtonClick(Grid&, int col, int row, const QString& text) override { lcReg_ButtonClick(col, row, text); }
    void JumpKey(Grid&, int col, int row, int keyCode, bool& handled) override
    {
        lcReg_JumpKey(col, row, keyCode, handled);
    }
    void Click(Grid&, int col, int row) override { lcReg_Click(col, row); }
    void SelChange(Grid&, int col, int row) override { lcReg_SelChange(col, row); }
    void LookupKey(Grid&, int col, int row) override { lcReg_LookupKey(col, row); }

    // What lcReg_CheckEdit does with a typed count, storage or location;
    // false when the count was refused.
    bool p_StoreTypedCount(int row, const QString& text);
    void p_SetTypedStorage(int row, int col, const QString& text);
    void p_SetTypedLocation(int row, int col, const QString& text);
    void p_SetItemOnLine(QString& item, int row);
    void p_ClearLine(int row);
    void p_EnsureEmptyLastLine();
    void p_SelectStorageOrLocation(int row, int col, bool storage);
    bool p_IsDuplicateLine(const QString& item, int row, bool silent, int startRow);
    // A counted line whose position another line of the sheet holds is
    // merged with it on the first of the two: the counts added (a
    // filled-out count is none), the second line removed; tell: the user is
    // told where the count went. The row the count stands on.
    int p_MergeSamePosition(int row, bool tell);
    // The same with the other line of the position known (row is counted).
    int p_MergeLines(int row, int other, bool tell) override;
    // "Tellingene er lagt sammen på linje 3: 10 PAK."
    QString p_MergedCountText(int row) const override;
    qint32 p_CreateLocation(const QString& name, qint32 storageId, bool silent);
    void p_DeleteCreatedLocations(qint32 locationId);
    void p_SetLineUnit(int row, const QString& unit);
    bool p_InitSmartSearch();
    bool p_HasPackages();
    // The smart search once created (m_Smart), else null.
    host::ui::qTemplate* smartSearch() const;

    // --- typed input that is refused where it is typed (frmCountEditing.cpp, frmCountMoment.cpp)
    // The longest double-count warning window that may be typed, in days.
    static constexpr int MaxWarningDays = 36500;
    // Tells the user why a typed count is not taken (reason: empty, or why
    // the number cannot be taken); false, for the caller to return.
    bool p_RefuseCount(const QString& typed, const QString& reason);
    // A unit typed in the unit cell, taken when the item has it; false when refused.
    bool p_SetTypedUnit(int row, const QString& text);

    // --- look-ups (frmCountLookups.cpp)
    QString p_GetItemFromEAN(const QString& ean);
    void p_GetItemStorages(TextTable& list, const QString& item) override;
    void p_GetStorageLocations(TextTable& list, qint32 storageId, const QString& item);
    void p_GetItemLocations(TextTable& list, qint32 storageId, const QString& item) override;
    QString p_SearchItem(const QString& typedId);

    // --- double counts (frmCountDoubleCount.cpp)
    void p_SetDoubleCountHandling(const QString& option) override;
    void p_SetIsImportCountInBaseAmount(bool flag);
    void p_CheckCountedBefore(int row, QString& count);
    void p_CheckDoubleCount(int row, QString& count);
    DoubleCount& doubleCount() override { return *m_DoubleCount; }

    // --- commands (frmCountCommands.cpp)
    // The command bars' event, dispatched on the command's key.
    void CB_Execute(const host::ui::CommandControl& control) override { p_ExecuteCommand(control); }
    void p_ExecuteCommand(const host::ui::CommandControl& control);
    void p_AddLine();
    void p_InsertLine(int row);
    void p_RemoveCurrentLine();
    void p_RemoveLine(int row);
    // "Skriv ut": the count list the user chooses (ask) in the report engine's preview.
    void p_Print();
    void p_Print(const std::function<std::optional<CountListChoice>(SheetContext&)>& ask);

    // --- saving and unsaved changes (frmCountUnsaved.cpp)
    // Asks whether to save unsaved changes: Yes saves, No drops the created
    // locations. False when the sheet must stay (Cancel, or a failed save).
    bool p_SettleUnsavedChanges(const QString& routine);
    void p_Clean() override;
    void p_ShowError(const QString& routine, const QString& description, bool descriptionOnly) override;
    // The data column after the layout's keys: what the save posted of each line.
    int p_SaveMarkColumn() const { return m_Lines.saveMarkColumn(); }
    // The data column after the save's marks: the company's last movement
    // line when the zero count read the line.
    int p_ZeroCountMarkColumn() const { return m_Lines.zeroCountMarkColumn(); }

    // --- the features' commands, each handed to its class (frmCountFeatures.cpp)
    // The system lock (save/SheetLock).
    SheetLock& lock() override { return *m_Lock; }
    void p_InitSystemLock();
    CountLock p_CountLock();
    std::unique_ptr<CountLockHold> p_HoldCountLock(const QString& description, const QString& routine);
    void p_CheckLockPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                          int firstLine = 1);
    // The spreadsheet export (output/SheetExport).
    void p_ExcelExport();
    cExcel& p_NewExcelExport(const QString& path);
    void m_excelExport_PleaseExport(Worksheet& w);
    // Fetch by filter (filter/FetchByFilter); askUser: the filter dialog.
    FilterOutcome p_FilterCommand();
    FilterOutcome p_FilterCommand(const std::function<std::optional<FilterChoice>(SheetContext&)>& askUser);
    bool p_FetchByFilter(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                         const QString& groupList, qint16 showOption, bool oldArticles);
    void p_FillOutCounts();
    // The zero count (zerocount/ZeroCountRun); askUser: the zero-count dialog.
    void p_nulltelling();
    void p_nulltelling(const std::function<std::optional<ZeroCountChoice>(SheetContext&)>& askUser);
    ZeroCountStatement p_ZeroCountStatement(const ZeroCountChoice& choice);
    ZeroCountData p_BuildZeroCountData(const ZeroCountChoice& choice);
    // The count-file import (import/CountFileImport).
    void p_ReadCountFile();
    ImportOutcome p_ImportCountFile(FileReader& reader);
    void p_ShowImportOutcome(const ImportOutcome& outcome);
    QString p_SelectHTLocation(const QString& item, qint32 storageId, QString& locationId);
    // The hand-terminal import (import/HandTerminalImport); answers: how the user is asked.
    ImportOutcome p_HandTerminal();
    ImportOutcome p_HandTerminal(const TerminalAnswers& answers);
    void p_HandTerminalSettings();
    void p_HandTerminalDate();
    bool p_CheckDuplicates(TextTable& received, qint32 chosenStorage,
                           const std::function<MsgAnswer(SheetContext&)>& ask);
    qint32 p_ChooseTerminalStorage();
    qint32 GetUserDefaultStorage(qint32 userId);

    // --- settings and closing (frmCountSettings.cpp)
    // The first activation reads the user's choices and a sheet left behind.
    void Activated() override;
    // Closing asks to save unsaved changes; Cancel keeps the window open.
    void QueryClose() override;
    void p_LoadSettings();
    // A stored sheet counted for a past day comes back at its count moment.
    void p_RestoreStoredMoment(const QString& date, const QString& timeIndex);
    void p_SaveUserSettings();
    // The stored sheet, when the sheet is empty, and its lock (frmCountStoredSheet.cpp).
    void p_RestoreStoredSheet();

protected:
    // GridEvents: the display and the look of the cells.
    QString Fetch(Grid& grid, int col, int row) override { return lcReg_Fetch(col, row); }
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override { lcReg_FetchLayout(col, row, look); }

private:
    // A cell of the sheet's lines; empty for column 0 (a key the layout lacks).
    QString cell(int row, int dataCol) const { return m_Lines.cell(row, dataCol); }
    void setCell(int row, int dataCol, const QString& text) { m_Lines.setCell(row, dataCol, text); }

    // --- module state ---
    SheetLines m_Lines;
    TextTable m_ListLayout;
    TextTable m_Messages;
    TextTable m_CommandLayout;
    TextTable m_CreatedLocations;
    QString m_CountMoment;
    bool m_IsDirty = false;
    bool m_IsBulkLoading = false;
    bool m_FillInCount = false;
    bool m_IsCountInBaseAmount = false;
    bool m_Blind = false;
    QString m_TempFile;
    QString m_error;
    // The warning days last accepted in txtdager, given back when a typo is refused.
    QString m_WarningDays = QStringLiteral("1");

    // Host libraries, created at load.
    std::unique_ptr<host::qf_LagerAdmlib::qf_lagerAdm> m_LagerAdm;
    std::unique_ptr<host::qf_lager::storageC> m_Storage;
    std::unique_ptr<host::qf_varelib::qf_vare> m_Vare;
    std::unique_ptr<host::ui::qribbonhandler> m_Menu;
    std::unique_ptr<DoubleCount> m_DoubleCount;
    // Created on first need.
    std::unique_ptr<host::QSoekLib::QSoek> m_Search;
    std::unique_ptr<host::HostObject> m_Smart;       // qTypeSearchLib.qTemplate
    std::unique_ptr<host::HostObject> m_Report;      // qelreportlib.qelreport
    ErrorLogging m_ErrorLog;
    std::unique_ptr<SheetLock> m_Lock;
    std::unique_ptr<SheetExport> m_Export;

    // The direction of the next header click's sort: 1 ascending, 0 descending.
    int m_SortDirection = 1;
    // Whether the company uses item packages, asked once.
    std::optional<bool> m_HasPackages;
    bool m_Activated = false;

    // The stored copy: opened on first need; held while the window is open.
    host::sheetstore::SheetStore& p_SheetStore();
    void p_JournalChanged();
    void p_WriteJournal();
    // A sheet an older version left in the settings, when its lines are this
    // company database's stock positions; else it stays there (the user told).
    host::sheetstore::StoredSheet p_OlderStoredSheet();
    bool p_IsOurSheet(const TextTable& lines);
    void p_TellSheetsElsewhere(host::sheetstore::SheetStore& store);
    void p_TellAboutStoredSheet(const QString& text);
    std::unique_ptr<host::sheetstore::SheetStore> m_SheetStore;
    std::shared_ptr<host::sheetstore::SheetLock> m_SheetLock;
    QTimer m_JournalTimer;
    bool m_Journalled = true;
    bool m_JournalFailing = false;
    int m_StoredSheetWait = 3000;
    QString m_StoredSheetProblem;

    // The time value of the selected time of day ("value" of its message).
    QString p_TimeValue() const;

public:
    void p_LogError(const QString& procName, const std::exception& e) override;
    void logError(const QString& procName, const QString& description, long number) override;
    host::qf_lager::storageC& stockLibrary() override { return *m_Storage; }
    host::qf_varelib::qf_vare& itemLibrary() override { return *m_Vare; }
    host::qf_LagerAdmlib::qf_lagerAdm& storageAdmin() override { return *m_LagerAdm; }

private:

    host::Session* m_us = nullptr;
    std::unique_ptr<Grid> m_lcReg;
    bool m_loaded = false;
};

} // namespace component
