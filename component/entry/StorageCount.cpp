#include "component/entry/StorageCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/frmCount.h"
#include "host/session/Session.h"
#include "host/ui/InfoDisplay.h"

namespace component {

StorageCount::StorageCount(Ui& ui) : m_ui(ui) {}

StorageCount::~StorageCount()
{
    UnloadForm();
    // A sheet still refusing to close cannot outlive its entry: its lines go
    // to the stored copy, which the next sheet of this user brings back.
    for (const auto& sheet : m_leftOpen) {
        if (!sheet->IsClosed())
            sheet->QueryClose();
        if (!sheet->IsClosed())
            sheet->p_ClearStoredSheet(); // the stored copy follows the sheet; a failure is shown
    }
    m_leftOpen.clear();
    m_us = nullptr;
}

void StorageCount::UnloadForm()
{
    if (!m_form)
        return;
    // Closing asks whether to save; a sheet whose user cancels stays open
    // (also one embedded and never shown). One the user closed is not asked again.
    if (!m_form->IsClosed())
        m_form->QueryClose();
    if (!m_form->IsClosed())
        m_leftOpen.push_back(std::move(m_form));
    m_form.reset();
}

bool StorageCount::Activate(Form* mdi_parent)
{
    UnloadForm();
    if (!m_us) {
        m_error = QStringLiteral("No connection");
        return false;
    }
    m_form = std::make_unique<frmCount>(m_ui);
    m_form->setUs(m_us);
    m_form->Load();
    if (m_embedded)
        return true;
    if (!mdi_parent) {
        m_ui.showModeless(*m_form, nullptr);
        ShowPackageInfo();
        return true;
    }
    try {
        m_ui.showModeless(*m_form, mdi_parent);
    } catch (...) {
        m_ui.showModeless(*m_form, nullptr);
        return true;
    }
    ShowPackageInfo();
    return true;
}

qint32 StorageCount::ActivateforDx()
{
    m_embedded = true;
    return Activate(nullptr) ? m_form->hWnd() : 0;
}

void StorageCount::ShowPackageInfo()
{
    try {
        const QVariant packages = m_us->db().getsql(QStringLiteral("Select TOP 1 ID as it From c..VarePakning"),
                                                    QStringLiteral("it"), QStringLiteral("0"));
        if (ToAmount(packages) <= host::Amount())
            return;
        if (!m_info)
            m_info = m_us->create<host::ui::qInfoDisplayer>(QString::fromLatin1(host::ui::qInfoDisplayer::ProgId));
        QObject* window = m_form.get();
        m_info->DisplayInfo(m_us, QStringLiteral("StorageCount_Packages"), false, window, false);
    } catch (...) {
        // The package notice is a courtesy: the sheet is open whatever happened here.
    }
}

} // namespace component
