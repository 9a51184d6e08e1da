#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

namespace component {

class Ui;
class Workbook;
class Worksheet;

// The spreadsheet of an export: a new workbook at a path of its own, handed
// to whoever fills it through PleaseExport, written, and opened with the
// spreadsheet program of the user's desktop.
class cExcel : public QObject {
    Q_OBJECT
public:
    cExcel(Ui& ui, QString path);
    ~cExcel() override;

    // Writes the workbook and opens it. False when no program could open
    // it: the workbook is saved, and m_error says where. A workbook that
    // cannot be written throws.
    bool OpenExcel();
    // Writes the workbook, without opening it.
    void WriteWorkbook();

    const QString& path() const { return m_path; }
    // Why the last OpenExcel answered false.
    QString m_error;

signals:
    // Once per workbook, with its worksheet to fill.
    void PleaseExport(component::Worksheet& worksheet);

private:
    Ui& m_ui;
    QString m_path;
};

// Where exported workbooks go: $STORAGECOUNT_EXPORT_DIR, else the folder the
// user chose (application "storagecount", section "General", key
// "ExportFolder"), else the user's documents folder.
QString ExportFolder();
// A new, empty file in the folder for a workbook named by the company and
// the count date ("Telling Firma 2024-05-06.xlsx", then "... (2).xlsx");
// an existing file is never reused. Throws host::Error when the folder
// cannot take it.
QString NewWorkbookFile(const QString& folder, const QString& company, const QDate& countDate);
// Claims the path for a new workbook; throws host::Error when the file
// exists or cannot be made.
void ClaimWorkbookFile(const QString& path);

} // namespace component
