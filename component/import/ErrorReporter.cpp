/*
 * Writes error lines to a text report in the temporary folder. The first WriteError makes the file
 * and heads it with a ruled title. Each later call reopens the file to add one line. The path
 * stays until ResetObject, so ShowErrorFile can open it.
 */
#include "component/import/ErrorReporter.h"

#include "component/common/Ui.h"
#include "component/import/cFile.h"

namespace component {

namespace {
const QString Rule(46, QLatin1Char('-'));
const QString Title = QStringLiteral("                ERROR REPORT                  ");
} // namespace

void ErrorReporter::ResetObject()
{
    m_ErrorFile.clear();
    m_ErrorCount = 0;
}

bool ErrorReporter::p_NewFile()
{
    const QString path = cFile::GetTempFile(QStringLiteral("clog"), QStringLiteral("txt")).trimmed();
    cFile file;
    if (path.isEmpty() || !file.Openfile(path, true, false))
        return false;
    for (const QString& line : {Rule, Title, Rule, QString()})
        file.WriteLine(line);
    m_ErrorFile = path;
    return true;
}

QVariant ErrorReporter::WriteError(const QString& errorString, qint32 line)
{
    try {
        // The count stays zero when the file cannot be made, so the next error tries again to make
        // it rather than writing to an empty path.
        if (m_ErrorCount == 0 && !p_NewFile())
            return QVariant();
        ++m_ErrorCount;
        cFile file;
        if (file.Openfile(m_ErrorFile, false, true))
            file.WriteLine(errorString + QLatin1Char('\t') + m_LineString + QString::number(line));
    } catch (...) {
        // A report that cannot be written must not stop the host's own work.
    }
    return QVariant();
}

void ErrorReporter::ShowErrorFile()
{
    if (m_ErrorFile.trimmed().isEmpty())
        return;
    m_ui.shellExecute(QStringLiteral("edit"), m_ErrorFile);
}

} // namespace component
