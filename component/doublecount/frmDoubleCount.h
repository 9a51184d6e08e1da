#pragma once
#include "component/common/ErrorLogging.h"
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/doublecount/CountUnit.h"
#include "host/core/Amount.h"
#include "host/text/TextTable.h"

#include <QString>
#include <memory>

namespace host {
class Session;
namespace QSoekLib {
class QSoek;
}
} // namespace host

namespace component {

// The dialog that resolves one double count: the earlier count line, the new
// count and the result of the chosen way of combining them. DoubleCount sets
// the input members, shows it modal and reads the answer after it closed.
// gui/frmDoubleCountView draws it.
class frmDoubleCount : public Form, private GridEvents {
    Q_OBJECT
public:
    // The option buttons; each is also its row of the result table.
    enum Option { optFlett = 1, optNy = 2, optOld = 3, optManuell = 4 };
    static constexpr const char* LayoutSet = "StorageCount_doubleCount";

    explicit frmDoubleCount(Ui& ui);
    ~frmDoubleCount() override;

    // --- Input, set before the dialog is shown ---
    // The session; loads the window (icon, place, captions and columns).
    void setUs(host::Session* us);
    QString VareNR;
    // The new count; OK replaces it by the chosen count.
    QString antall;
    QString lagerid;
    QString lager;
    QString lokasjon;
    QString LokasjonID;
    // The earlier count line's id; -1 when the earlier count is in this session only.
    qint32 oldCount = -1;
    QString Prevcount;
    // The line's unit: the counts (kept in base units) are shown and typed in it.
    CountUnit unit;

    // --- Output, read after the dialog closed ---
    // "merge", "new", "old" or "manual"; empty when closed without OK.
    QString SelectedOption() const { return m_SelectedOption; }
    bool DoThisForAllLines() const { return m_DoThisForAllLines; }
    QString rvarenr() const { return VareNR; }
    QString RAntall() const { return antall; }
    // Storage and location always come from the manual row of the result.
    QString RLagerID() const { return p_ManualValue(QStringLiteral("storage_id")); }
    QString RLager() const { return p_ManualValue(QStringLiteral("storage")); }
    QString RLokasjon() const { return p_ManualValue(QStringLiteral("location")); }
    QString RLokasjonID() const { return p_ManualValue(QStringLiteral("location_id")); }

    // Loads the counts into the grids and enables OK; runs once, at the
    // dialog's first activation.
    void FirstActivation();
    void SetAntall(const host::Amount& amount) { antall = amount.toString(); }
    // The result table's contents.
    QString userData() const { return m_Result.Text(); }

    // --- The controls, for the view and the tests ---
    QString lblOld() const { return m_lblOld; }
    QString lblNew() const { return m_lblNew; }
    Option option() const { return m_option; }
    // A click on an option button.
    void optClick(Option option);
    bool chkDoForAll() const { return m_chkDoForAll; }
    void setChkDoForAll(bool ticked);
    bool okEnabled() const { return m_okEnabled; }
    void btn_OK_Click();
    Grid& gridOld() { return *m_gridOld; }
    Grid& gridNew() { return *m_gridNew; }
    Grid& gridReturn() { return *m_gridReturn; }

signals:
    // A label, the option, the check box or the OK button changed.
    void controlsChanged();

protected:
    void Activated() override;

private:
    QString Fetch(Grid& grid, int col, int row) override;
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override;
    void StartEdit(Grid& grid, int col, int row, bool& cancel) override;
    void CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel) override;
    void ValueChanged(Grid& grid, int col, int row, const QString& text) override;
    void ButtonClick(Grid& grid, int col, int row, const QString& text) override;

    void p_LoadLayouts();
    void p_LoadCounts();
    void p_PickLocation();
    void p_PickStorage();
    bool p_CreateSearch();
    void p_RefreshGrids();
    void p_ShowUnitInTitles();
    // A base quantity as the grids show it, in the line's unit.
    QString p_InUnit(const QString& baseQuantity) const;

    // The table a grid shows and its row there.
    const host::text::TextTable& p_TableOf(const Grid& grid) const;
    int p_RowOf(const Grid& grid) const;
    // The layout name of a display column, and the data column of a name (0: none).
    QString p_ColumnName(const Grid& grid, int col) const;
    int p_DataCol(const QString& name) const;
    QString p_Value(const host::text::TextTable& table, int row, const QString& name) const;
    QString p_ManualValue(const QString& name) const { return p_Value(m_Result, optManuell, name); }
    void p_SetManualValue(const QString& name, const QString& value);

    host::Session* m_us = nullptr;
    std::unique_ptr<Grid> m_gridOld;
    std::unique_ptr<Grid> m_gridNew;
    std::unique_ptr<Grid> m_gridReturn;
    host::text::TextTable m_Captions;
    host::text::TextTable m_ListLayout;
    host::text::TextTable m_Old;
    host::text::TextTable m_New;
    host::text::TextTable m_Result;
    std::unique_ptr<host::QSoekLib::QSoek> m_Search;
    ErrorLogging m_log;

    QString m_lblOld = QStringLiteral("Eksistirende telling");
    QString m_lblNew = QStringLiteral("Ny Telling");
    Option m_option = optFlett;
    bool m_chkDoForAll = false;
    bool m_okEnabled = false;
    bool m_activated = false;
    QString m_SelectedOption;
    bool m_DoThisForAllLines = false;
};

} // namespace component
