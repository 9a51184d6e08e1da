/*
 * Finds where an export's workbook goes, claims a file of its own there, then writes and opens it.
 * NewWorkbookFile creates an empty file under a name not yet taken. WriteWorkbook builds a
 * Workbook on that path, emits PleaseExport so the connected code fills the worksheet, and then
 * closes it. OpenExcel hands the written file to the desktop's document viewer. A failure while
 * writing removes the claimed file.
 */
#include "component/output/cExcel.h"

#include "component/common/Help.h"
#include "component/common/Ui.h"
#include "component/output/Workbook.h"
#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace component {

cExcel::cExcel(Ui& ui, QString path) : m_ui(ui), m_path(std::move(path)) {}

cExcel::~cExcel() = default;

void cExcel::WriteWorkbook()
{
    try {
        Workbook book(m_path);
        // close comes after the emit returns, so the file holds what the connected slots wrote by
        // then.
        emit PleaseExport(book.worksheet());
        book.close();
    } catch (...) {
        // The path was claimed for this workbook: no empty or broken file stays.
        QFile::remove(m_path);
        throw;
    }
}

bool cExcel::OpenExcel()
{
    m_error.clear();
    WriteWorkbook();
    // Any answer but ShellOk is treated as no program: the file stays, and m_error names it with
    // native separators.
    if (docViewer(m_ui).Open(m_path, QStringLiteral("open")) == ShellOk)
        return true;
    m_error = QStringLiteral("Arbeidsboken er lagret som %1.\nIngen regnearkprogram på maskinen åpnet den.")
                  .arg(QDir::toNativeSeparators(m_path));
    return false;
}

QString ExportFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("STORAGECOUNT_EXPORT_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString chosen = host::settings::SettingsStore().read(QStringLiteral("storagecount"), QStringLiteral("General"),
                                                                QStringLiteral("ExportFolder"));
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

namespace {
// The company's name as part of a file name: no folder separators, no
// characters the desktops refuse, no leading dot.
QString fileNamePart(const QString& text)
{
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // For example, "A/S: Firma" becomes "A_S_ Firma"; simplified also trims and collapses
    // whitespace, and the result is cut to 80 characters.
    QString part = QString(text).replace(refused, QStringLiteral("_")).simplified();
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    return part.left(80);
}
} // namespace

void ClaimWorkbookFile(const QString& path)
{
    QFile file(path);
    // NewOnly refuses an existing file, so a path already there can never be claimed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw host::Error(QStringLiteral("Kan ikke lage arbeidsboken %1: %2").arg(QDir::toNativeSeparators(path),
                                                                                   file.errorString()));
}

QString NewWorkbookFile(const QString& folder, const QString& company, const QDate& countDate)
{
    if (!QDir().mkpath(folder))
        throw host::Error(QStringLiteral("Kan ikke lage mappen %1").arg(QDir::toNativeSeparators(folder)));
    QString stem = QStringLiteral("Telling");
    if (const QString name = fileNamePart(company); !name.isEmpty())
        stem += QLatin1Char(' ') + name;
    if (countDate.isValid())
        stem += QLatin1Char(' ') + countDate.toString(Qt::ISODate);
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString path
            = dir.filePath(n == 1 ? stem + QStringLiteral(".xlsx") : QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
        QFile file(path);
        // Opening with NewOnly both tests for the file and creates it, so two exports cannot take
        // the same name; the empty file stays as the claim.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // Only a name that already exists moves on to the next number, e.g. "Telling.xlsx" to
        // "Telling (2).xlsx"; any other failure, or reaching 10000 tries, throws.
        if (!QFileInfo::exists(path) || n >= 10000)
            throw host::Error(QStringLiteral("Kan ikke lage arbeidsboken %1: %2").arg(QDir::toNativeSeparators(path),
                                                                                       file.errorString()));
    }
}

} // namespace component
