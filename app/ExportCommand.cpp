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
int exportSheet(const QString& company, const QString& userName, const QString& out)
{
    app::ConsoleSheet console(company, userName);
    component::frmCount& sheet = console.sheet();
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

int runExport(const app::Arguments& args)
{
    const QString out = args.value(QStringLiteral("out"));
    if (!out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        throw app::UsageError(QStringLiteral("--out må være en .xlsx-fil"));
    return exportSheet(args.company(), args.user(), out);
}

const app::CommandRegistrar exportCommand({
    QStringLiteral("export"),
    QStringLiteral("Skriver brukerens lagrede telleark til en .xlsx-arbeidsbok"),
    {app::dbOption(), app::userOption(),
     QCommandLineOption(QStringLiteral("out"), QStringLiteral("arbeidsboken som skrives (.xlsx, finnes ikke fra før)"),
                        QStringLiteral("FIL"))},
    {QStringLiteral("out")},
    {},
    runExport,
});

} // namespace
