#pragma once
#include <QString>
#include <QVariant>

namespace component {

class Ui;

// A small error-report file for the host: each WriteError adds one line
// (the error, LineString, the line number) to a text file in the temporary
// folder that the first error makes. Nothing here ever raises.
class ErrorReporter {
public:
    explicit ErrorReporter(Ui& ui) : m_ui(ui) {}

    QString ErrorFile() const { return m_ErrorFile; }
    qint32 ErrorCount() const { return m_ErrorCount; }
    void setLineString(const QString& text) { m_LineString = text; }
    // Forgets the file (it stays on disk) and the count.
    void ResetObject();
    QVariant WriteError(const QString& errorString, qint32 line);
    // Opens the report in the desktop's text editor; nothing before the first error.
    void ShowErrorFile();

private:
    bool p_NewFile();

    Ui& m_ui;
    QString m_ErrorFile;
    qint32 m_ErrorCount = 0;
    QString m_LineString = QStringLiteral(" --- Line number: ");
};

} // namespace component
