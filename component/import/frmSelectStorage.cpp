/*
 * Shows a combo box of storages, with names as text and ids as item data, plus OK, Cancel and a
 * do-not-show check box. The message table and the storage list can be set in either order: the
 * combo fills once both are present, and each later set fills it again. The default id is selected
 * again after every fill.
 */
#include "component/import/frmSelectStorage.h"

#include "component/common/SubMini.h"

namespace component {

frmSelectStorage::frmSelectStorage(Ui& ui) : Form(QStringLiteral("frmSelectStorage"), ui)
{
    setCaption(QStringLiteral("Velg lager"));
    resize(4995, 1680);
    setStartUpPosition(StartUp::CenterScreen);
}

void frmSelectStorage::setFrmLay(const host::text::TextTable& lay)
{
    m_lay = lay;
    m_hasLay = true;
    p_Fill();
}

void frmSelectStorage::setStorageList(const host::text::TextTable& list)
{
    m_list = list;
    m_hasList = true;
    p_Fill();
}

void frmSelectStorage::setDefaultID(qint32 id)
{
    m_defaultId = id;
    p_SelectDefault();
}

void frmSelectStorage::p_Fill()
{
    if (!m_hasLay || !m_hasList)
        return;
    setCaption(GetMessageOr(m_lay, QStringLiteral("select_storage"), QStringLiteral("Velg lager")));
    btnOK.setCaption(GetMessageOr(m_lay, QStringLiteral("btnOK.caption"), QStringLiteral("&OK")));
    btnCancel.setCaption(GetMessageOr(m_lay, QStringLiteral("btnCancel.caption"), QStringLiteral("&Avbryt")));
    chkDontShow.setCaption(
        GetMessageOr(m_lay, QStringLiteral("chkDontShow.caption"), QStringLiteral("Ikke vis denne dialogen igjen")));
    cmbStorage.Clear();
    for (int row = 1; row <= m_list.RowCount(); ++row)
        cmbStorage.AddItem(m_list.TextArray(2, row), ToLong(m_list.TextArray(1, row)));
    p_SelectDefault();
}

void frmSelectStorage::p_SelectDefault()
{
    // The first item whose id equals the default is selected; with no match, the selection is left
    // as it is.
    for (int i = 0; i < cmbStorage.ListCount(); ++i)
        if (cmbStorage.ItemData(i) == m_defaultId) {
            cmbStorage.setListIndex(i);
            return;
        }
}

void frmSelectStorage::btnOK_Click()
{
    // With nothing selected, the default id remains the result.
    if (cmbStorage.ListIndex() >= 0)
        m_defaultId = cmbStorage.ItemData(cmbStorage.ListIndex());
    m_dontShow = chkDontShow.Value();
    m_cancel = false;
    Close();
}

// Cancel leaves m_cancel true and the default id unchanged.
void frmSelectStorage::btnCancel_Click() { Close(); }

} // namespace component
