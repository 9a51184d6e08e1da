/*
 * Registers the zerocount command, which puts zero counts for positions not counted in a period
 * onto the user's stored sheet. The options are parsed into a ZeroCountChoice, and its storages,
 * locations and dates are checked against the company. The sheet's own zero count then runs with a
 * dialog that always answers with that choice. The result is stored, or saved with whatever the
 * save left stored, and the exit code is 1 when the zero count or the save reports a problem.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"
#include "app/ConsoleSheet.h"
#include "app/SaveInterrupt.h"
#include "app/SheetCommand.h"

#include "component/common/DateFormat.h"
#include "component/common/SubMini.h"
#include "component/save/CountSave.h"
#include "component/sheet/frmCount.h"
#include "component/zerocount/ZeroCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QTextStream>
#include <optional>

namespace {

using component::ZeroCountChoice;

struct ZeroCountOptions {
    QString company;
    QString user;
    ZeroCountChoice choice;
    bool save = false;
};

// "1,2,3" as ids; nothing when any part is not a whole number.
std::optional<QList<qint32>> idList(const QString& text)
{
    QList<qint32> ids;
    if (text.trimmed().isEmpty())
        return ids;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint32 id = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    return ids;
}

ZeroCountOptions zeroCountOptions(const app::Arguments& args)
{
    ZeroCountOptions options;
    options.company = args.company();
    options.user = args.user();
    options.choice.fromDate = args.value(QStringLiteral("from"));
    options.choice.countDate = args.value(QStringLiteral("to"));
    options.choice.endOfDay = args.isSet(QStringLiteral("end-of-day"));
    options.choice.excludeZero = args.isSet(QStringLiteral("exclude-zero"));
    options.save = args.isSet(QStringLiteral("save"));
    const auto storages = idList(args.value(QStringLiteral("storages")));
    const auto locations = idList(args.value(QStringLiteral("locations")));
    // --storages must name at least one storage; an empty --locations list is accepted.
    if (!storages || storages->isEmpty())
        throw app::UsageError(QStringLiteral("--storages må være lager-id-er skilt med komma"));
    if (!locations)
        throw app::UsageError(QStringLiteral("--locations må være lokasjons-id-er skilt med komma"));
    options.choice.storages = *storages;
    options.choice.locations = *locations;
    return options;
}

// A date as the user would type it in the dialog (a bare day number is
// completed), read by the sheet's own rule.
QDate periodDate(host::Session& us, const QString& text)
{
    const std::optional<QDate> read = component::ReadCountDate(text, us);
    if (!read)
        throw app::UsageError(QStringLiteral("Ugyldig dato: ") + text);
    return *read;
}

// True when any message the console has shown so far contains text.
bool hasMessage(const app::ConsoleUi& ui, const QString& text)
{
    for (const QString& message : ui.messages())
        if (message.contains(text))
            return true;
    return false;
}

// The zero count onto the user's stored sheet, saved when asked. A count
// for a past date must be saved at once: the stored sheet keeps its lines,
// not its count moment.
int runZeroCount(const ZeroCountOptions& options)
{
    QTextStream out(stdout);
    app::ConsoleSheet console(options.company, options.user);
    host::Session& us = console.us();
    component::frmCount& sheet = console.sheet();
    for (const qint32 storage : options.choice.storages)
        app::requireStorage(us, storage, true);
    app::requireLocations(us, options.choice.storages, options.choice.locations);
    const QDate from = periodDate(us, options.choice.fromDate);
    const QDate to = periodDate(us, options.choice.countDate);
    // Compared as read dates, not as the text typed.
    if (from > to)
        throw app::UsageError(QStringLiteral("--from %1 er etter --to %2").arg(options.choice.fromDate, options.choice.countDate));
    // As the sheet's count date, the zero count's is never after today.
    if (to > us.clock().today())
        throw app::UsageError(QStringLiteral("Telledatoen %1 er etter dagens dato").arg(options.choice.countDate));
    // The zero count starts only from an empty sheet, so no earlier lines mix with its own.
    if (!sheet.lines().isEmpty())
        throw host::Error(
            QStringLiteral("Tellearket har allerede %1 linjer; lagre eller rens det først").arg(sheet.lines().RowCount()));

    // The dialog callback returns the options' choice every time, so the sheet never waits for a
    // user.
    const component::ZeroCountDialog chosen = [&options](component::SheetContext&) { return std::optional(options.choice); };
    sheet.p_nulltelling(chosen);
    // An Errstep message from the sheet marks a failed zero count.
    if (hasMessage(console.ui(), QStringLiteral("Errstep: ")))
        return 1;
    const qint32 lines = sheet.lines().RowCount();
    // Below RowLimit the fetched lines are all that matched; at or above it the statement's count
    // query gives the full total. For example, with a limit of 500 and 500 lines fetched, it tells
    // how many positions matched in all.
    const qint32 total = lines < component::ZeroCountStatement::RowLimit
        ? lines
        : component::ToLong(us.db().getsql(sheet.p_ZeroCountStatement(options.choice).count, QStringLiteral("it"), 0));
    out << "Nulltelling: " << lines << " linjer hentet av " << total << Qt::endl;

    app::printCountMoment(sheet);
    // Without --save the lines are only stored for the window.
    if (!options.save) {
        sheet.p_StoreSheet();
        return 0;
    }
    // With --save and no lines, nothing is saved or stored and the run succeeds.
    if (lines == 0)
        return 0;
    app::saveTellingWhereCtrlCStopped(sheet);
    // Storing after the save keeps whatever lines the save did not take.
    sheet.p_StoreSheet();
    if (!sheet.lastError().isEmpty())
        return 1;
    // A message that zero counts were skipped makes the run fail even when the save reported no
    // error.
    return hasMessage(console.ui(), component::CountSave::SkippedZeroCounts) ? 1 : 0;
}

int zeroCountCommand(const app::Arguments& args) { return runZeroCount(zeroCountOptions(args)); }

const app::CommandRegistrar zeroCountRegistrar({
    QStringLiteral("zerocount"),
    QStringLiteral("Nulltelling av lagerposisjoner som ikke er telt i perioden, inn i brukerens lagrede telleark"),
    {app::dbOption(), app::userOption(),
     QCommandLineOption(QStringLiteral("from"), QStringLiteral("periodens første dag"), QStringLiteral("DATO")),
     QCommandLineOption(QStringLiteral("to"), QStringLiteral("telledatoen, periodens siste dag"), QStringLiteral("DATO")),
     app::endOfDayOption(),
     QCommandLineOption(QStringLiteral("storages"), QStringLiteral("lagrene (id-er skilt med komma)"),
                        QStringLiteral("ID,ID")),
     QCommandLineOption(QStringLiteral("locations"), QStringLiteral("bare disse lokasjonene (id-er skilt med komma)"),
                        QStringLiteral("ID,ID")),
     QCommandLineOption(QStringLiteral("exclude-zero"), QStringLiteral("utelat posisjoner som står på 0")),
     app::saveOption()},
    {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("storages")},
    {},
    zeroCountCommand,
});

} // namespace
