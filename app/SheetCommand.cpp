/*
 * Shared pieces of the sheet commands: the --double-count, --save, --date and --end-of-day
 * options, the check of the double-count choice, printing of an import's outcome and of the count
 * moment, and the final store-or-save step that yields the exit code.
 */
#include "app/SheetCommand.h"
#include "app/SaveInterrupt.h"

#include "component/import/ImportLog.h"
#include "component/sheet/frmCount.h"

#include <QTextStream>

namespace app {

QCommandLineOption doubleCountOption()
{
    return valuedOption("double-count", "ved dobbelttelling: merge (legg sammen), new (ny telling) eller old (tidligere)",
                        "VALG");
}

QCommandLineOption saveOption() { return flagOption("save", "lagre tellingen under låsen"); }

QCommandLineOption dateOption() { return valuedOption("date", "telledato", "DATO"); }

QCommandLineOption endOfDayOption() { return flagOption("end-of-day", "tellingen gjelder ved dagens slutt"); }

QString doubleCountChoice(const Arguments& args)
{
    const QString choice = args.value(QStringLiteral("double-count"));
    // Empty means not given and passes through. Matching is case-sensitive, so "Merge" is refused.
    if (!choice.isEmpty() && !QStringList{"merge", "new", "old"}.contains(choice))
        throw UsageError(QStringLiteral("--double-count må være merge, new eller old"));
    return choice;
}

int printImportOutcome(const component::ImportOutcome& outcome)
{
    QTextStream out(stdout);
    for (const QString& entry : outcome.rejectedEntries)
        out << QString(entry).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
    for (const QString& line : component::ImportLog::Summary(outcome.received, outcome.accepted(), outcome.rejected))
        out << line << Qt::endl;
    if (!outcome.logPath.isEmpty())
        out << "Logg: " << outcome.logPath << Qt::endl;
    // Any rejected line makes the result NotTaken, even though the accepted lines were imported.
    return outcome.rejected == 0 ? AllTaken : NotTaken;
}

void printCountMoment(component::frmCount& sheet)
{
    QTextStream(stdout) << "Telletidspunkt: " << sheet.countMoment()
                        << (sheet.p_IsHistoricCount() ? QString() : QStringLiteral(" (i dag)")) << Qt::endl;
}

int storeOrSave(component::frmCount& sheet, bool save, int taken)
{
    // An empty sheet is only stored, even with --save, and keeps the given code.
    if (!save || sheet.lines().isEmpty()) {
        sheet.p_StoreSheet();
        return taken;
    }
    saveTellingWhereCtrlCStopped(sheet);
    // Lines left after the save are stored again; a sheet the save emptied is not. A save error
    // turns the code into NotTaken.
    if (!sheet.lines().isEmpty())
        sheet.p_StoreSheet();
    return sheet.lastError().isEmpty() ? taken : NotTaken;
}

} // namespace app
