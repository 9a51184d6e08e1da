#pragma once
#include "component/common/ErrorLogging.h"
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/filter/FilterChoice.h"
#include "component/import/ImportLog.h"
#include "component/import/TerminalAnswers.h"
#include "component/output/CountList.h"
#include "component/sheet/Controls.h"
#include "component/save/CountLock.h"
#include "component/sheet/SheetLines.h"
#include "component/zerocount/ZeroCount.h"
#include "host/core/Amount.h"
#include "host/sheetstore/SheetStore.h"
#include "host/text/TextTable.h"
#include "host/ui/MenuService.h"

#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace host {
class HostObject;
class Session;
namespace qf_lager {
class storageC;
}
namespace qf_varelib {
class qf_vare;
}
namespace qf_LagerAdmlib {
class qf_lagerAdm;
}
namespace qelSyncLib {
class qelSync;
}
namespace QSoekLib {
class QSoek;
}
namespace ui {
class qTemplate;
}
} // namespace host

namespace component {

using host::text::TextTable;

class CountImport;
class DoubleCount;
class FileReader;
class frmBuzy;
class cExcel;
class Worksheet;

// The count sheet: one line per item, storage and location with the counted
// quantity beside the book stock of the count moment. This class holds the
// window's state and handlers; gui/frmCountView draws it. Its routines are
// split by concern over the files of this folder (load and layout, moment
// and figures, cell display, editing, lines, look-ups, double counts,
// commands, settings) and component/save (saving under the system lock).
// Its lines are a SheetLines that every fill, the save and the export go
// through; the window's other state is its own.
class frmCount : public Form, public GridEvents, public host::ui::CommandBarEvents {
    Q_OBJECT
public:
    explicit frmCount(Ui& ui);
    ~frmCount() override;

    // The session, set by reference before the window loads; the window's
    // double-count handler is created at the same moment.
    void setUs(host::Session* us);
    host::Session* us() const { return m_us; }

    // Loads the window (icon, tables, host libraries, p_InitSheet, centred,
    // count date today). Runs once; the entry class calls it before showing.
    void Load();
    bool isLoaded() const { return m_loaded; }

    // --- public members the host reaches through TheForm ---
    void Save();
    bool p_DoesItemExist(const QString& id);
    bool p_DoesItemExistEx(const QString& id, QString& itemFromEan);
    bool p_DoesEANExist(const QString& ean);
    // The item's stock positions in a storage (count-file import).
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
    Grid& lcReg() { return *m_lcReg; }
    // The command bars and the status bar; null before the window loaded.
    host::ui::qribbonhandler* menuService() const { return m_Menu.get(); }

    // --- events of the controls, raised by the view (or a test) ---
    void txtDate_LostFocus();
    void cmdTellDate_Click();
    void cmbTid_Click();
    void txtdager_Change();
    void txtdager_LostFocus();
    void chkShowReserved_Click();
    void chkShowBaseAmount_Click();

    // --- the sheet's lines and state ---
    SheetLines& lines() { return m_Lines; }
    const SheetLines& lines() const { return m_Lines; }
    // The count moment: the count date, a blank and the time of day.
    const QString& countMoment() const { return m_CountMoment; }
    bool isDirty() const { return m_IsDirty; }
    void setDirty(bool dirty) { m_IsDirty = dirty; }
    bool isBulkLoading() const { return m_IsBulkLoading; }
    void setBulkLoading(bool loading) { m_IsBulkLoading = loading; }
    bool fillInCount() const { return m_FillInCount; }
    void setFillInCount(bool fill) { m_FillInCount = fill; }
    bool isCountInBaseAmount() const { return m_IsCountInBaseAmount; }
    const QString& tempFile() const { return m_TempFile; }
    void setTempFile(const QString& path) { m_TempFile = path; }
    // The last error text of the sheet (a failed save).
    const QString& lastError() const { return m_error; }
    const TextTable& messages() const { return m_Messages; }
    const TextTable& commandLayout() const { return m_CommandLayout; }
    // Ids (column 1) of the locations created from this sheet since the last save.
    const TextTable& createdLocations() const { return m_CreatedLocations; }
    void p_RememberCreatedLocation(qint32 id);
    // How long a pause waits for posting to finish, in milliseconds.
    void setLockWaitLimit(qint64 ms) { m_LockWaitLimit = ms; }
    // Counting blind: the grid, the count list and the export leave the book figures out.
    bool isBlind() const { return m_Blind; }
    void setBlind(bool blind) { m_Blind = blind; }
    // Forgets whether the company uses item packages (asked again on next need).
    void p_ForgetHasPackages() { m_HasPackages.reset(); }

    // --- load and layout (frmCountLayout.cpp) ---
    void p_InitSheet();
    void p_RefreshSheet();
    void p_ShowLineCount();

    // --- the stored copy of the sheet (frmCountStoredSheet.cpp)
    // Whose stored sheet this is: the company database and its number.
    host::sheetstore::SheetOwner storedSheetOwner() const;
    // Writes the sheet's changes to its stored copy now; throws host::Error
    // when it cannot (nothing is then half-written).
    void p_StoreSheet();
    // After a save or a clean the stored copy follows the sheet (empty when
    // the save took every line); a failure is shown and becomes lastError().
    void p_ClearStoredSheet();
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
    bool p_IsHistoricCount();
    host::Amount p_GetConversionFactor(int row) const;
    void p_FillStockFigures(int row, bool noRedraw);
    // The count and difference of a line that has just come to its stock
    // position: filled out with its book stock, or the difference against it.
    void p_SettleCountOfPosition(int row);
    void p_RecalculateForMoment();
    // Book stock of a line at the count moment.
    host::Amount p_BookStock(int row);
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
    QString p_ShownQuantity(int row, host::Amount value) const;
    QString p_ShownCount(int row, int dataCol) const;
    QString p_ShownBook(int row, host::Amount book) const;
    QString p_ShownUnit(int row) const;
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
    int p_MergeLines(int row, int other, bool tell);
    // "Tellingene er lagt sammen på linje 3: 10 PAK."
    QString p_MergedCountText(int row) const;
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
    void p_GetItemStorages(TextTable& list, const QString& item);
    void p_GetStorageLocations(TextTable& list, qint32 storageId, const QString& item);
    void p_GetItemLocations(TextTable& list, qint32 storageId, const QString& item);
    QString p_SearchItem(const QString& typedId);

    // --- double counts (frmCountDoubleCount.cpp)
    void p_SetDoubleCountHandling(const QString& option);
    void p_SetIsImportCountInBaseAmount(bool flag);
    void p_CheckCountedBefore(int row, QString& count);
    void p_CheckDoubleCount(int row, QString& count);
    DoubleCount* doubleCount() const { return m_DoubleCount.get(); }

    // --- commands (frmCountCommands.cpp)
    // The command bars' event, dispatched on the command's key.
    void CB_Execute(const host::ui::CommandControl& control) override { p_ExecuteCommand(control); }
    void p_ExecuteCommand(const host::ui::CommandControl& control);
    void p_AddLine();
    void p_InsertLine(int row);
    void p_RemoveCurrentLine();
    void p_RemoveLine(int row);
    // "Skriv ut": the count list the user chooses (ask) in the report engine's preview.
    void p_Print(const CountListDialog& ask = AskCountListChoice);

    // --- saving and the system lock (component/save/...)
    // Asks whether to save unsaved changes: Yes saves, No drops the created
    // locations. False when the sheet must stay (Cancel, or a failed save).
    bool p_SettleUnsavedChanges(const QString& routine);
    void p_Clean();
    void p_ShowError(const QString& routine, const QString& description, bool descriptionOnly);
    void p_InitSystemLock();
    // The sheet's side of the system lock (made on first need).
    CountLock p_CountLock();
    // Takes the stock-count lock for a run; let go at the end of its scope,
    // a failure to let go logged under the routine's name.
    std::unique_ptr<CountLockHold> p_HoldCountLock(const QString& description, const QString& routine);
    // The pause step at a run's line: at its first line and every 30th;
    // line 0 pauses whatever the line (after a double count of an import).
    void p_CheckLockPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                          int firstLine = 1);
    // The data column after the layout's keys: what the save posted of each line.
    int p_SaveMarkColumn() const;

    // --- spreadsheet export (component/output/frmCountExport.cpp)
    // The command "export": the lines as a new workbook in the export
    // folder, opened with the user's spreadsheet program.
    void p_ExcelExport();
    // A new export to the path (claimed already) whose worksheet this sheet fills.
    cExcel& p_NewExcelExport(const QString& path);
    // Fills the export's worksheet: title, status, column titles, one row per line.
    void m_excelExport_PleaseExport(Worksheet& w);

    // --- fetch by filter (component/filter/frmCountFetch.cpp)
    // The filter command: unsaved changes settled first, then the user's
    // selection (askUser: the filter dialog), the fetch and its fill out.
    FilterOutcome p_FilterCommand(const FilterDialog& askUser = AskFilterChoice);
    // Replaces the lines by the stock positions of a selection; above
    // SheetLines::MaxLines positions it shows "overflow", keeps the lines
    // and returns false.
    bool p_FetchByFilter(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                         const QString& groupList, qint16 showOption, bool oldArticles);
    void p_CompleteUndefinedNames();
    void p_FillOutCounts();

    // --- zero count (component/zerocount/frmCountZeroCount.cpp)
    // The command: the chosen positions not counted in the period replace
    // the lines, each with the count 0, at the chosen count moment
    // (askUser: the zero-count dialog).
    void p_nulltelling(const ZeroCountDialog& askUser = AskZeroCountChoice);
    // The statements of a zero count in the sheet's columns; refuses a sheet
    // without columns, a choice without storages and a date that is none.
    ZeroCountStatement p_ZeroCountStatement(const ZeroCountChoice& choice);
    ZeroCountData p_BuildZeroCountData(const ZeroCountChoice& choice);
    // The ids as a list for the statement: numbers joined by ",".
    static QString p_SelectedStorages(const ZeroCountChoice& choice);
    static QString p_SelectedLocations(const ZeroCountChoice& choice);
    // The data column after the save's marks: the company's last movement
    // line when the zero count read the line (component/save reads it).
    int p_ZeroCountMarkColumn() const { return m_Lines.firstSpareColumn() + 1; }

    // --- count-file import (component/import/frmCountImport.cpp)
    // The command "read": unsaved changes settled, a count file chosen, its
    // read settings asked (frmRead), then the import.
    void p_ReadCountFile();
    // A line per data row of the reader after the sheet's lines, under the
    // stock-count lock; the rejected rows are logged and the log opened.
    ImportOutcome p_ImportCountFile(FileReader& reader);
    // Tells the user what an import took: "9 av 13 linjer lest inn, 4 avvist".
    void p_ShowImportOutcome(const ImportOutcome& outcome);
    // A new line (targetRow 0) or the target row filled from the item
    // library's current item, its storage and location (the given ones, else
    // the only one there is) and stock figures; the count is the quantity in
    // the item's unit, converted to base units unless the imports take base
    // units. The line's row.
    int p_AddCountLine(qint32 storageId, const QString& storageName, qint32 locationId, const QString& locationName,
                       host::Amount quantity, int targetRow);
    // The company's only storage; false when it has none or several.
    bool p_GetDefaultStorage(qint32& storageId, QString& storageName);
    // The first location of the storage where the item has a stock position:
    // its name, and its id in locationId; empty when there is none.
    QString p_SelectHTLocation(const QString& item, qint32 storageId, QString& locationId);
    // The text as a quoted SQL string literal, cut to maxLength when above 0.
    static QString p_QuoteSqlText(const QString& text, int maxLength);

    // --- hand-terminal import (component/import/frmCountHandTerminal.cpp, frmCountTerminalChoices.cpp)
    // The command "handterminal": the terminal's counts added as lines,
    // repeated counts merged or reduced to the last first (answers: how the
    // user is asked). What was taken, as for a count file.
    ImportOutcome p_HandTerminal(const TerminalAnswers& answers = TerminalAnswers::askUser());
    // The commands "handterminal_settings" and "handterminal_dato".
    void p_HandTerminalSettings();
    void p_HandTerminalDate();
    // Counts of one item at one place merged (Yes) or reduced to the last
    // (No); false when the import must not go on (Cancel, an error).
    bool p_CheckDuplicates(TextTable& received, qint32 chosenStorage,
                           const std::function<MsgAnswer(frmCount&)>& ask = AskDuplicateCounts);
    qint32 p_ChooseTerminalStorage();
    // The user's default storage (0: the current user); 0 when none.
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
    friend class CountSave;
    friend class CountImport;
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
    std::unique_ptr<host::qelSyncLib::qelSync> m_Sync;
    QString m_SyncOwner;
    ErrorLogging m_ErrorLog;
    // The last export (spreadsheet export).
    std::unique_ptr<cExcel> m_excelExport;

    // The direction of the next header click's sort: 1 ascending, 0 descending.
    int m_SortDirection = 1;
    // Whether the company uses item packages, asked once.
    std::optional<bool> m_HasPackages;
    // How long a pause waits for posting to finish, in milliseconds.
    qint64 m_LockWaitLimit = CountLock::WaitLimit;
    bool m_Activated = false;
    // The company's only storage (id -1 when it has none or several), asked once.
    std::optional<std::pair<qint32, QString>> m_DefaultStorage;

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
    void p_LogError(const QString& procName, const std::exception& e);

    host::Session* m_us = nullptr;
    std::unique_ptr<Grid> m_lcReg;
    bool m_loaded = false;
};

} // namespace component
