/*
 * Registers the terminal command, which reads a hand terminal's count files onto the user's stored
 * sheet without a window. The options are checked first. The run then opens a console sheet and
 * can register a terminal that reads a given folder; double counts must be settled silently. It
 * answers the import's questions from the options and turns the import outcome into an exit code
 * before the lines are stored or saved.
 */
#include "app/CompanyLookups.h"
#include "app/ConsoleSheet.h"
#include "app/SheetCommand.h"

#include "component/doublecount/DoubleCount.h"
#include "component/import/HandTerminalImport.h"
#include "component/import/TerminalAnswers.h"
#include "component/sheet/frmCount.h"
#include "host/session/Session.h"
#include "host/terminal/qHandTerminal.h"

#include <QFileInfo>
#include <limits>

namespace {

using component::MsgAnswer;
using app::BadUsage;
using app::NotTaken;
using app::valuedOption;

// What the hand-terminal import without a window is given.
struct TerminalOptions {
    QString company;
    QString user;
    QString folder;
    qint32 storage = 0;
    QString duplicates;
    QString doubleCount;
    bool save = false;
};

TerminalOptions terminalOptions(const app::Arguments& args)
{
    TerminalOptions o;
    o.company = args.company();
    o.user = args.user();
    o.folder = args.value(QStringLiteral("folder"));
    // Only a folder that was given is checked; runTerminal registers a terminal for it only when
    // it is not empty.
    if (args.isSet(QStringLiteral("folder")) && !QFileInfo(o.folder).isDir())
        throw app::InputError(QStringLiteral("Mappen %1 finnes ikke").arg(o.folder));
    if (args.isSet(QStringLiteral("storage")))
        o.storage = qint32(args.number(QStringLiteral("storage"), 1, std::numeric_limits<qint32>::max()));
    o.duplicates = args.value(QStringLiteral("duplicates"));
    if (!o.duplicates.isEmpty() && !QStringList{"merge", "last"}.contains(o.duplicates))
        throw app::UsageError(QStringLiteral("--duplicates må være merge eller last"));
    o.doubleCount = app::doubleCountChoice(args);
    o.save = args.isSet(QStringLiteral("save"));
    return o;
}

// The answers the options give; repeated counts without --duplicates stop the run.
component::TerminalAnswers answersOf(const TerminalOptions& o, bool& duplicatesUnanswered)
{
    component::TerminalAnswers answers;
    // Both lambdas hold references to o and the flag, so they must not be called after those are
    // gone. merge answers Yes, last answers No, and anything else answers Cancel and sets the
    // flag.
    answers.duplicates = [&o, &duplicatesUnanswered](component::SheetContext&) {
        if (o.duplicates == QLatin1String("merge"))
            return MsgAnswer::Yes;
        if (o.duplicates == QLatin1String("last"))
            return MsgAnswer::No;
        duplicatesUnanswered = true;
        return MsgAnswer::Cancel;
    };
    answers.storage = [&o](component::SheetContext& sheet) {
        // A storage from the options wins; otherwise the sheet chooses one as it does for the
        // window.
        return o.storage > 0 ? o.storage : component::ChooseTerminalStorage(sheet);
    };
    return answers;
}

// The terminal's counts onto the user's stored sheet, as the window's
// command takes them; the lines stay stored for the window, or are saved.
int runTerminal(const TerminalOptions& o)
{
    app::ConsoleSheet console(o.company, o.user);
    component::frmCount& sheet = console.sheet();
    if (o.storage > 0)
        app::requireStorage(console.us(), o.storage, false);
    if (!o.folder.isEmpty()) {
        const QString folder = o.folder;
        // Registers, for this ProgId in the session, a factory that makes terminals set to the
        // given folder.
        console.us().registerObject(QString::fromLatin1(host::terminal::qHandTerminal::ProgId), [folder] {
            auto terminal = std::make_unique<host::terminal::qHandTerminal>();
            terminal->setFolder(folder);
            return terminal;
        });
    }
    if (!o.doubleCount.isEmpty())
        sheet.p_SetDoubleCountHandling(o.doubleCount);
    // Every count from the terminal is checked against the session's counts.
    if (!sheet.doubleCount().IsInSilentMode())
        throw app::UsageError(QStringLiteral("En dobbelttelling ville spørre brukeren; oppgi --double-count merge, new "
                                             "eller old"));

    app::printCountMoment(sheet);
    bool duplicatesUnanswered = false;
    // The answers' lambdas run inside this call and may set duplicatesUnanswered.
    const component::ImportOutcome outcome = sheet.p_HandTerminal(answersOf(o, duplicatesUnanswered));
    if (duplicatesUnanswered)
        throw app::UsageError(QStringLiteral("Samme vare er talt flere ganger på samme sted; oppgi --duplicates merge "
                                             "(slå sammen) eller last (siste telling)"));
    if (outcome.failed)
        return NotTaken; // the sheet said why
    // A file left in the folder (still being written, not a regular file)
    // is not taken: the sheet said which and why.
    if (outcome.received == 0)
        return outcome.filesLeft.isEmpty() ? BadUsage : NotTaken; // no counts: the sheet said so
    sheet.setDirty(true);
    // printImportOutcome gives 0 or NotTaken, and storeOrSave passes that on unless the save
    // fails.
    const int result = app::storeOrSave(sheet, o.save, app::printImportOutcome(outcome));
    // Example: counts all taken and saved, but one file left in the folder, still exits NotTaken.
    return result == 0 && !outcome.filesLeft.isEmpty() ? NotTaken : result;
}

int runTerminalCommand(const app::Arguments& args) { return runTerminal(terminalOptions(args)); }

const app::CommandRegistrar terminalCommand({
    QStringLiteral("terminal"),
    QStringLiteral("Henter tellingene fra håndterminalens mappe inn i brukerens lagrede telleark"),
    {app::dbOption(), app::userOption(),
     valuedOption("folder", "mappen med tellefilene (ellers den i innstillingene)", "MAPPE"),
     valuedOption("storage", "lageret (id) når terminalen verken sender lager eller lokasjon", "ID"),
     valuedOption("duplicates", "samme vare talt flere ganger på samme sted: merge (slå sammen) eller last (siste)", "VALG"),
     app::doubleCountOption(), app::saveOption()},
    {},
    {},
    runTerminalCommand,
});

} // namespace
