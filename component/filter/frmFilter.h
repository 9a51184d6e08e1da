#pragma once
#include "component/common/Form.h"
#include "component/common/InputPanel.h"
#include "host/text/TextTable.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace host {
class Session;
namespace qf_LagerAdmlib {
class qf_lagerAdm;
}
namespace qf_vareGrpLib {
class qf_vareGrp;
}
} // namespace host

namespace component {

// The filter dialog: the user chooses one storage, optionally a range of its
// locations, an item group (with or without its subgroups), what to show,
// whether old items count and whether counts are filled out with the book
// stock. The choices are remembered per user. The count sheet sets the
// session, shows it modal and reads the public members afterwards.
// gui/frmFilterView draws it.
class frmFilter : public Form, private InputPanelEvents {
    Q_OBJECT
public:
    static constexpr const char* SettingsApp = "qel_storagecount_filter";
    static constexpr const char* SettingsSection = "settings";

    explicit frmFilter(Ui& ui);
    ~frmFilter() override;

    // The session; loads the panel, the storages and the stored choices.
    void setUs(host::Session* us);

    // --- Read after the dialog closed ---
    bool Canceled = true;
    // The storage whose locations are loaded; after OK the chosen storage.
    qint32 Storage = -1;
    // -1: no location chosen; else the picked location's id, 1 when restored.
    qint32 FromLocation = -1;
    qint32 ToLocation = -1;
    // After OK the names of the location range, both "" when there is none.
    QString FromLocationStr;
    QString ToLocationStr;
    bool Old_Articles = false;
    bool FyllutAntall = false;
    // The chosen group quoted, with its subgroups depth first when those
    // were asked for ("'10','11','111', '12'"); "" without a group.
    QString Group();
    qint16 ToShow() const;

    InputPanel& panel() { return *m_panel; }

    // The close box and Escape: closes as cancel.
    void QueryClose() override;

private:
    void ValueChanged(InputPanel& panel, int field, const QString& value) override;
    void FieldClicked(InputPanel& panel, int field, QPoint at) override;

    void p_Open();
    void p_RestoreChoices();
    void p_StorageChange(qint32 storageId);
    void p_PickLocation(int field, qint32& chosen);
    void p_PickGroup(int field);
    // Left and top in twips for a pop-up under the field.
    QPoint p_PopupPlace(int field) const;
    void p_Ok();
    void p_Close();
    void p_StoreChoices();
    // The boolean of a check box; false when the layout has no such field.
    bool p_Checked(const QString& name) const;
    int p_Field(const char* name) const { return m_panel->FieldIndex(QLatin1String(name)); }
    void p_ShowError(const QString& routine, const std::exception& e);

    host::Session* m_us = nullptr;
    std::unique_ptr<InputPanel> m_panel;
    std::unique_ptr<host::qf_LagerAdmlib::qf_lagerAdm> m_LagerAdm;
    std::unique_ptr<host::qf_vareGrpLib::qf_vareGrp> m_VareGrp;
    host::text::TextTable m_Messages;
    host::text::TextTable m_Locations;
    host::text::TextTable m_ShowOptions;
    QString m_GroupCode;
    bool m_Subgroups = false;
    QString m_ShowOption;
    bool m_closed = false;
};

} // namespace component
