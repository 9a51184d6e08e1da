#pragma once
#include "host/core/Amount.h"

#include <QString>
#include <QtGlobal>
#include <exception>

namespace host {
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
namespace text {
class TextTable;
}
namespace ui {
class qribbonhandler;
}
} // namespace host

namespace component {

class DoubleCount;
class Form;
class Grid;
class SheetLines;
class SheetLock;
class Ui;

// What the sheet's features (imports, fetch, zero count, export, save) may
// use of the count sheet: what two or more of them share. A feature keeps
// its own state; everything else of the window is out of its reach.
class SheetContext {
public:
    virtual ~SheetContext() = default;

    // --- the host and the window
    virtual host::Session* us() const = 0;
    virtual Ui& ui() const = 0;
    // The owner of a feature's dialogs and progress windows.
    virtual Form& form() = 0;
    // The command bars and the status bar; null before the window loaded.
    virtual host::ui::qribbonhandler* menuService() const = 0;
    virtual Grid& lcReg() = 0;
    virtual const host::text::TextTable& messages() const = 0;
    // The columns of the sheet as the layout describes them.
    virtual const host::text::TextTable& listLayout() const = 0;

    // --- the stock libraries, created at load
    virtual host::qf_lager::storageC& stockLibrary() = 0;
    virtual host::qf_varelib::qf_vare& itemLibrary() = 0;
    virtual host::qf_LagerAdmlib::qf_lagerAdm& storageAdmin() = 0;

    // --- the lines and their figures
    virtual SheetLines& lines() = 0;
    virtual const SheetLines& lines() const = 0;
    // The count moment: the count date, a blank and the time of day.
    virtual const QString& countMoment() const = 0;
    // The count date as typed in the window.
    virtual QString countDateText() const = 0;
    // Moves the count to the date (a readable one) and, for a past day, the
    // time of day of the list (0: the start of the day).
    virtual void setCountMoment(const QString& date, int timeIndex) = 0;
    virtual bool p_IsHistoricCount() = 0;
    // A count of the item in this many days before the moment is a double count (0: no check).
    virtual host::Amount warningDays() const = 0;
    // Imports take their quantities in base units, not in the item's unit.
    virtual bool isCountInBaseAmount() const = 0;
    virtual void p_FillStockFigures(int row, bool noRedraw) = 0;
    // Book stock of a line at the count moment.
    virtual host::Amount p_BookStock(int row) = 0;
    // Names for the lines of a fetch without storage or location.
    virtual void p_CompleteUndefinedNames() = 0;
    virtual void p_GetItemStorages(host::text::TextTable& list, const QString& item) = 0;
    virtual void p_GetItemLocations(host::text::TextTable& list, qint32 storageId, const QString& item) = 0;
    virtual bool p_DoesItemExistEx(const QString& id, QString& itemFromEan) = 0;
    // Two counted lines of one position become the first; the row the count stands on.
    virtual int p_MergeLines(int row, int other, bool tell) = 0;
    virtual QString p_MergedCountText(int row) const = 0;

    // --- what the grid shows of a line (the export writes the same)
    // A quantity of the line in the unit it is shown in (p_ShownUnit).
    virtual host::Amount p_ShownAmount(int row, host::Amount value) const = 0;
    virtual QString p_ShownQuantity(int row, host::Amount value) const = 0;
    virtual QString p_ShownCount(int row, int dataCol) const = 0;
    virtual QString p_ShownBook(int row, host::Amount book) const = 0;
    virtual QString p_ShownUnit(int row) const = 0;
    // The book stock is shown with the reserved quantity.
    virtual bool showsReserved() const = 0;
    // Counting blind: the grid, the count list and the export leave the book figures out.
    virtual bool isBlind() const = 0;
    virtual void setBlind(bool blind) = 0;

    // --- the sheet's state
    virtual bool isDirty() const = 0;
    virtual void setDirty(bool dirty) = 0;
    virtual bool isBulkLoading() const = 0;
    virtual void setBulkLoading(bool loading) = 0;
    virtual bool fillInCount() const = 0;
    virtual void setFillInCount(bool fill) = 0;
    // The log of the last import, removed when the next begins.
    virtual const QString& tempFile() const = 0;
    virtual void setTempFile(const QString& path) = 0;
    virtual const QString& lastError() const = 0;
    virtual void setLastError(const QString& text) = 0;
    // Ids (column 1) of the locations created from this sheet since the last save.
    virtual host::text::TextTable& createdLocationList() = 0;

    // --- redrawing and settling the lines
    virtual void p_ShowLineCount() = 0;
    virtual void p_RefreshSheet() = 0;
    // Unsaved changes saved, dropped or kept (the user asked), then the lines emptied.
    virtual void p_Clean() = 0;
    virtual void p_StoreSheet() = 0;
    virtual void p_ClearStoredSheet() = 0;

    // --- double counts and the system lock
    virtual DoubleCount& doubleCount() = 0;
    virtual void p_SetDoubleCountHandling(const QString& option) = 0;
    virtual SheetLock& lock() = 0;

    // --- errors
    virtual void p_ShowError(const QString& routine, const QString& description, bool descriptionOnly) = 0;
    virtual void p_LogError(const QString& procName, const std::exception& e) = 0;
    // The error log with the sheet's own description and number.
    virtual void logError(const QString& procName, const QString& description, long number) = 0;
};

} // namespace component
