/*
 * Fetches the stock positions of a selection into the user's stored count sheet, the way the
 * window's filter command does, but without a window. fetchOptions reads the options and rejects
 * bad combinations before any company is opened. runFetch opens the sheet through ConsoleSheet,
 * checks storage, locations and group against the company, applies an optional count date, and
 * refuses a sheet with unsaved lines. The group code is expanded into the group list only after it
 * has been checked. The filter then runs with that choice in place of a dialog, and storeOrSave
 * keeps or saves the lines.
 */
#include "app/CompanyLookups.h"
#include "app/ConsoleSheet.h"
#include "app/SheetCommand.h"

#include "component/filter/FilterChoice.h"
#include "component/filter/FilterGroups.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/qf_vareGrp.h"

#include <QTextStream>
#include <limits>
#include <optional>

namespace {

using component::FilterChoice;
using component::FilterOutcome;
using app::AllTaken;
using app::NotTaken;
using app::flagOption;
using app::valuedOption;

// What the fetch without a window is given.
struct FetchOptions {
    QString company;
    QString user;
    FilterChoice choice;   // Group holds the bare code until the groups are read
    bool subgroups = false;
    // Passed as given to ConsoleSheet::setCountDate, together with endOfDay.
    QString date;
    bool endOfDay = false;
    bool save = false;
};

FetchOptions fetchOptions(const app::Arguments& args)
{
    FetchOptions o;
    o.company = args.company();
    o.user = args.user();
    // Bounded to the qint32 range, so the cast keeps the value.
    o.choice.Storage = qint32(args.number(QStringLiteral("storage"), 0, std::numeric_limits<qint32>::max()));
    o.choice.FromLocationStr = args.value(QStringLiteral("from-location"));
    o.choice.ToLocationStr = args.value(QStringLiteral("to-location"));
    // Emptiness is compared, so giving only one of the two is an error, and an empty value counts
    // as not given.
    if (o.choice.FromLocationStr.isEmpty() != o.choice.ToLocationStr.isEmpty())
        throw app::UsageError(QStringLiteral("--from-location og --to-location gis sammen"));
    o.choice.Group = args.value(QStringLiteral("group")).trimmed();
    o.subgroups = args.isSet(QStringLiteral("subgroups"));
    if (o.subgroups && o.choice.Group.isEmpty())
        throw app::UsageError(QStringLiteral("--subgroups krever --group"));
    // args.number keeps --show between 0 and 3, which always fits in qint16.
    o.choice.ToShow = qint16(args.number(QStringLiteral("show"), 0, 3));
    o.choice.Old_Articles = args.isSet(QStringLiteral("old-items"));
    o.choice.FyllutAntall = args.isSet(QStringLiteral("fill-out"));
    o.date = args.value(QStringLiteral("date"));
    o.endOfDay = args.isSet(QStringLiteral("end-of-day"));
    // --end-of-day only modifies a given date, so it cannot stand alone.
    if (o.endOfDay && o.date.isEmpty())
        throw app::UsageError(QStringLiteral("--end-of-day krever --date"));
    o.save = args.isSet(QStringLiteral("save"));
    return o;
}

// The fetch by filter onto the user's stored sheet, as the filter command
// of the window does it; the lines stay stored for the window, or are saved.
int runFetch(const FetchOptions& o)
{
    app::ConsoleSheet console(o.company, o.user);
    component::frmCount& sheet = console.sheet();
    host::Session& us = console.us();
    app::requireStorage(us, o.choice.Storage, true);
    if (!o.choice.FromLocationStr.isEmpty()) {
        app::requireLocationName(us, o.choice.Storage, o.choice.FromLocationStr);
        app::requireLocationName(us, o.choice.Storage, o.choice.ToLocationStr);
    }
    if (!o.choice.Group.isEmpty())
        app::requireGroup(us, o.choice.Group);
    // The count date is set before printCountMoment, so the moment printed is the one the fetch
    // uses.
    if (!o.date.isEmpty())
        console.setCountDate(o.date, o.endOfDay);
    // Lines that are not saved are never mixed with fetched ones; the user is pointed to savesheet
    // instead.
    if (sheet.isDirty())
        throw host::Error(QStringLiteral("Tellearket har linjer som ikke er lagret; lagre dem først (storagecount savesheet)"));

    app::printCountMoment(sheet);
    // A copy, so that o.choice keeps the bare group code while this copy gets the expanded group
    // list.
    FilterChoice choice = o.choice;
    if (!choice.Group.isEmpty()) {
        auto groups = us.create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
        choice.Group = component::FilterGroupList(*groups, o.choice.Group, o.subgroups);
    }
    const FilterOutcome outcome =
        sheet.p_FilterCommand([&](component::SheetContext&) { return std::optional<FilterChoice>(choice); });
    // Any outcome other than Fetched returns NotTaken without a message of its own, because the
    // sheet has already reported the reason.
    if (outcome != FilterOutcome::Fetched)
        return NotTaken; // the sheet said why

    QTextStream(stdout) << "Hentet: " << sheet.lines().RowCount() << " linjer" << Qt::endl;
    // The lines fetched are stored for the window, or saved when --save is given.
    return app::storeOrSave(sheet, o.save, AllTaken);
}

int runFetchCommand(const app::Arguments& args) { return runFetch(fetchOptions(args)); }

const app::CommandRegistrar fetchCommand({
    QStringLiteral("fetch"),
    QStringLiteral("Henter lagerposisjonene til et utvalg inn i brukerens lagrede telleark"),
    {app::dbOption(), app::userOption(), valuedOption("storage", "lageret (id)", "ID"),
     valuedOption("from-location", "første lokasjon i området (navn)", "NAVN"),
     valuedOption("to-location", "siste lokasjon i området (navn)", "NAVN"), valuedOption("group", "varegruppe (kode)", "KODE"),
     flagOption("subgroups", "også undergruppene"),
     QCommandLineOption(QStringLiteral("show"), QStringLiteral("0 alle, 1 med beholdning, 2 uten, 3 negativ"),
                        QStringLiteral("N"), QStringLiteral("0")),
     flagOption("old-items", "også utgåtte varer"), flagOption("fill-out", "fyll ut antall med beholdningen"),
     app::dateOption(), app::endOfDayOption(), app::saveOption()},
    {QStringLiteral("storage")},
    {},
    runFetchCommand,
});

} // namespace
