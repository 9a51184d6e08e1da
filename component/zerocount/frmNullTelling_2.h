#pragma once
#include "component/common/ErrorLogging.h"
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/common/InputPanel.h"
#include "component/zerocount/ZeroCount.h"
#include "host/text/TextTable.h"

#include <QString>
#include <functional>
#include <memory>

namespace host {
class Session;
}

namespace component {

// The zero-count dialog: the user chooses the period (from date, count date
// and time of day), the storages and their locations by check marks, and
// whether positions already at 0 are left out. The count sheet creates it
// with the check its OK runs, sets the session, shows it modal and reads
// m_Cancel and Choice() afterwards. gui/frmNullTelling_2View draws it.
class frmNullTelling_2 : public Form, private GridEvents, private InputPanelEvents {
    Q_OBJECT
public:
    static constexpr const char* LayoutSet = "Storagecount_nulltelling_2";
    static constexpr const char* SettingsApp = "Nulltelling";
    static constexpr const char* SettingsSection = "Generelt";

    // What OK asks of a choice before it closes the dialog: raises the
    // refusal (no storage, no count layout, a date that is none).
    using ChoiceCheck = std::function<void(const ZeroCountChoice&)>;

    frmNullTelling_2(Ui& ui, ChoiceCheck check);
    ~frmNullTelling_2() override;

    // The session; loads the dialog: panel, default period, storages and
    // the stored exclude-zero choice.
    void setUs(host::Session* us);

    // --- Read after the dialog closed ---
    // True until OK has completed.
    bool m_Cancel = true;
    // The choice OK took.
    const ZeroCountChoice& Choice() const { return m_choice; }
    // The period's dates as the panel shows them.
    const QString& Telledato() const { return m_Telledato; }
    const QString& Fradato() const { return m_Fradato; }

    // --- Controls (the view mirrors them) ---
    InputPanel& Dx1() { return *m_panel; }
    Grid& lcStorage() { return *m_lcStorage; }
    Grid& lcLocation() { return *m_lcLocation; }
    bool chkAllStorages() const { return m_chkAllStorages; }
    bool chkAllLocations() const { return m_chkAllLocations; }
    bool chkExcludeZero() const { return m_chkExcludeZero; }
    // The location list: mark, id, name per row.
    const host::text::TextTable& locations() const { return m_Locations; }

    // --- Events of the controls, raised by the view (or a test) ---
    void chkAllStorages_Click(bool ticked);
    void chkAllLocations_Click(bool ticked);
    void chkExcludeZero_Click(bool ticked);
    void btnOK_Click();
    void btnCancel_Click() { Close(); }

signals:
    // A check box changed without the user's click.
    void controlsChanged();

private:
    // GridEvents, both grids alike.
    QString Fetch(Grid& grid, int col, int row) override;
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override;
    void StartEdit(Grid& grid, int col, int row, bool& cancel) override;
    void ValueChanged(Grid& grid, int col, int row, const QString& text) override;
    void Click(Grid& grid, int col, int row) override;
    void DblClick(Grid& grid, int col, int row) override;
    // InputPanelEvents.
    void FieldClicked(InputPanel& panel, int field, QPoint at) override;
    void ListItemsRequired(InputPanel& panel, int field) override;

    void p_InitDialog();
    void p_LoadStorages();
    void p_RefreshLocations();
    void p_LoadExcludeZeroSetting();
    void p_SaveExcludeZeroSetting();
    // The time of day applies only to a count date that is not today.
    void p_CountDateChosen();
    // The from date is never after the count date.
    void p_KeepPeriodInOrder();
    // A date text of the panel as a date; today when it is none.
    QDate p_DateOf(const QString& text) const;
    QString p_DateText(const QVariant& value) const;

    host::text::TextTable& p_TableOf(const Grid& grid);
    // A new mark on a listed row; the storage list then refreshes the locations.
    void p_Mark(Grid& grid, int row, const QString& mark);
    void p_MarkAll(Grid& grid, bool ticked);
    static QList<qint32> p_Marked(const host::text::TextTable& table);
    int p_Field(const char* name) const { return m_panel->FieldIndex(QLatin1String(name)); }

    host::Session* m_us = nullptr;
    ChoiceCheck m_check;
    std::unique_ptr<InputPanel> m_panel;
    std::unique_ptr<Grid> m_lcStorage;
    std::unique_ptr<Grid> m_lcLocation;
    host::text::TextTable m_Storages;
    host::text::TextTable m_Locations;
    QString m_Telledato;
    QString m_Fradato;
    bool m_chkAllStorages = false;
    bool m_chkAllLocations = false;
    bool m_chkExcludeZero = false;
    ZeroCountChoice m_choice;
    ErrorLogging m_ErrorLog;
};

} // namespace component
