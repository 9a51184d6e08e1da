#pragma once
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "host/text/TextTable.h"

#include <QString>
#include <array>
#include <memory>

namespace host {
class Session;
}

namespace component {

class FileReader;

// The read-parameters dialog: where the data lie in a count file (first
// data row; columns of item number, location, count and storage, or a
// constant storage), each setting beside a preview from the file. OK hands
// the settings to the reader. The count sheet sets us, reader and lay in
// that order and shows it modal. gui/frmReadView draws it.
class frmRead : public Form, private GridEvents {
    Q_OBJECT
public:
    // The grid's rows and columns.
    enum Row { rowStart = 1, rowItem = 2, rowLocation = 3, rowCounted = 4, rowStorage = 5 };
    enum Col { colType = 1, colValue = 2, colPreview = 3, colConstant = 4 };

    explicit frmRead(Ui& ui);
    ~frmRead() override;

    // Stores the session and loads the host's storage list.
    void setUs(host::Session* us);
    void setReader(FileReader* reader) { m_reader = reader; }
    // The message table; loads the window and sets its texts.
    void setLay(const host::text::TextTable& lay);
    // True until OK found valid settings.
    bool DialogCancelled() const { return m_DialogCancelled; }

    // --- The controls, for the view and the tests ---
    Grid& list() { return *m_list; }
    QString cmdOKCaption() const { return m_cmdOKCaption; }
    QString cmdCancelCaption() const { return m_cmdCancelCaption; }
    void cmdOK_Click();
    void cmdCancel_Click();
    // The help button.
    void Command1_Click();

signals:
    // The button captions changed.
    void controlsChanged();

private:
    QString Fetch(Grid& grid, int col, int row) override;
    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override;
    void StartEdit(Grid& grid, int col, int row, bool& cancel) override;
    void CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel) override;
    void ValueChanged(Grid& grid, int col, int row, const QString& text) override;
    void JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled) override;

    void p_Load();
    void p_SetTexts();
    void p_FollowPreviews(int col, int row);
    QString p_Preview(int fileCol) const;
    QString p_StorageName(const QString& id) const;
    void p_ShowError(const QString& key, const QString& builtIn);
    // Two of the item, location, count and storage rows naming one file
    // column: the user is told which; false then.
    bool p_ColumnsDiffer(qint32 storageCol);

    QString& cell(int col, int row) { return m_cells[size_t(row - 1)][size_t(col - 1)]; }
    const QString& cell(int col, int row) const { return m_cells[size_t(row - 1)][size_t(col - 1)]; }

    host::Session* m_us = nullptr;
    FileReader* m_reader = nullptr;
    host::text::TextTable m_lay;
    host::text::TextTable m_storages;
    std::unique_ptr<Grid> m_list;
    std::array<std::array<QString, 4>, 5> m_cells;
    QString m_cmdOKCaption = QStringLiteral("&Ok");
    QString m_cmdCancelCaption = QStringLiteral("&Cancel");
    bool m_DialogCancelled = true;
};

} // namespace component
