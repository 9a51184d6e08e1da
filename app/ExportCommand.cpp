#include "app/Commands.h"
#include "app/ConsoleSheet.h"

#include "component/output/cExcel.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Writes the user's stored sheet as the window's export lays it out, to a
// workbook of the caller's choosing, without opening it.
int exportSheet(const QString& company, const QString& userName, const QString& out, bool blind)
{
    app::ConsoleSheet console(company, userName);
    component::frmCount& sheet = console.sheet();
    // The user's own choice counts too: --blind only adds to it.
    if (blind)
        sheet.setBlind(true);
    if (sheet.lines().isEmpty())
        throw host::Error(QStringLiteral("Tellearket har ingen linjer; ingen arbeidsbok skrevet"));
    // The restored lines are counted in the status bar, as the window shows them.
    sheet.p_ShowLineCount();
    const QString path = QFileInfo(out).absoluteFilePath();
    component::ClaimWorkbookFile(path);
    sheet.p_NewExcelExport(path).WriteWorkbook();
    if (!sheet.lastError().isEmpty()) {
        // Half a sheet is no export: the caller gets no file and the reason.
        QFile::remove(path);
        throw host::Error(sheet.lastError());
    }
    QTextStream(stdout) << QDir::toNativeSeparators(path) << Qt::endl;
    return 0;
}

// The workbook is a new file in a folder that can be written to; said
// before the company is opened.
void requireNewWorkbook(const QString& out)
{
    if (!out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        throw app::UsageError(QStringLiteral("--out må være en .xlsx-fil"));
    const QFileInfo file(out);
    if (file.exists() || file.isSymLink())
        throw app::InputError(QStringLiteral("%1 finnes allerede; arbeidsboken skrives bare til en ny fil")
                                  .arg(QDir::toNativeSeparators(out)));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        throw app::InputError(QStringLiteral("Mappen %1 finnes ikke").arg(QDir::toNativeSeparators(folder.filePath())));
    if (!folder.isWritable())
        throw app::InputError(QStringLiteral("Mappen %1 kan ikke skrives til").arg(QDir::toNativeSeparators(folder.filePath())));
}

int runExport(const app::Arguments& args)
{
    const QString out = args.value(QStringLiteral("out"));
    requireNewWorkbook(out);
    return exportSheet(args.company(), args.user(), out, args.isSet(QStringLiteral("blind")));
}

const app::CommandRegistrar exportCommand({
    QStringLiteral("export"),
    QStringLiteral("Skriver brukerens lagrede telleark til en .xlsx-arbeidsbok"),
    {app::dbOption(), app::userOption(),
     QCommandLineOption(QStringLiteral("out"), QStringLiteral("arbeidsboken som skrives (.xlsx, finnes ikke fra før)"),
                        QStringLiteral("FIL")),
     app::flagOption("blind", "uten beholdning og differanse (blindtelling)")},
    {QStringLiteral("out")},
    {},
    runExport,
});

} // namespace
