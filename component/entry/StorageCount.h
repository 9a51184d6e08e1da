#pragma once
#include <QString>
#include <memory>
#include <vector>

namespace host {
class Session;
namespace ui {
class qInfoDisplayer;
}
} // namespace host

namespace component {

class Form;
class Ui;
class frmCount;

// The component's entry: the host creates it, hands it the session and
// calls Activate, which opens a fresh count sheet.
class StorageCount {
public:
    explicit StorageCount(Ui& ui);
    // Release: the sheet is unloaded, then the session let go.
    ~StorageCount();
    StorageCount(const StorageCount&) = delete;
    StorageCount& operator=(const StorageCount&) = delete;

    // The last error ("No connection").
    QString m_error;

    void setUs(host::Session* us) { m_us = us; }
    // Unloads the sheet of the last call and opens a new one, shown modeless
    // over mdi_parent when given. False without a session.
    bool Activate(Form* mdi_parent = nullptr);
    // Embedded use: the sheet is loaded but not shown; its window handle, 0
    // without a session.
    qint32 ActivateforDx();
    // The sheet of the last Activate; null before it and after an unload.
    frmCount* TheForm() const { return m_form.get(); }

private:
    void UnloadForm();
    void ShowPackageInfo();

    Ui& m_ui;
    host::Session* m_us = nullptr;
    bool m_embedded = false;
    std::unique_ptr<frmCount> m_form;
    // Sheets that refused to close when unloaded stay open until release.
    std::vector<std::unique_ptr<frmCount>> m_leftOpen;
    std::unique_ptr<host::ui::qInfoDisplayer> m_info;
};

} // namespace component
