#pragma once
#include "component/common/Form.h"
#include "component/sheet/Controls.h"
#include "host/text/TextTable.h"

namespace component {

// The storage choice of a hand-terminal import whose terminal names no
// storage or location: a list of the host's storages, the user's default
// selected, and "do not show again". The caller sets the message table,
// the default and the list, shows it modal, then reads the choice.
class frmSelectStorage : public Form {
    Q_OBJECT
public:
    explicit frmSelectStorage(Ui& ui);

    void setFrmLay(const host::text::TextTable& lay);
    // Rows of id (column 1) and name (column 2), no row of field names.
    void setStorageList(const host::text::TextTable& list);
    qint32 m_DefaultID() const { return m_defaultId; }
    void setDefaultID(qint32 id);
    // True until OK.
    bool m_Cancel() const { return m_cancel; }
    bool m_chkDontShow() const { return m_dontShow; }

    ComboBox cmbStorage;
    CheckBox chkDontShow{QStringLiteral("Ikke vis denne dialogen igjen")};
    Button btnOK{QStringLiteral("&OK")};
    Button btnCancel{QStringLiteral("&Avbryt")};

    void btnOK_Click();
    void btnCancel_Click();

private:
    void p_Fill();
    void p_SelectDefault();

    host::text::TextTable m_lay;
    host::text::TextTable m_list;
    bool m_hasLay = false;
    bool m_hasList = false;
    qint32 m_defaultId = 0;
    bool m_cancel = true;
    bool m_dontShow = false;
};

} // namespace component
