/*
 * Writes a count list to a PDF, either from the user's stored count sheet or from a selection
 * given as options. requireUsage checks the option combinations and the output folder before any
 * company is opened. runCountList then builds the list in one of two ways: through ConsoleSheet
 * from the stored sheet, or through a new session and selectionOf, which checks storage, location
 * names and group against the company. The blind flag is joined with the stored preference,
 * gui::writeCountListPdf draws the file, and the line count and full path are printed.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"
#include "app/ConsoleSheet.h"

#include "component/filter/FilterGroups.h"
#include "component/output/BlindCount.h"
#include "component/output/CountList.h"
#include "component/sheet/frmCount.h"
#include "gui/CountListPrint.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/qf_vareGrp.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <limits>

namespace {

using app::flagOption;
using app::valuedOption;

// The selection as given: storage, location range, group with or without
// its subgroups, old items; checked against the company.
component::FilterChoice selectionOf(const app::Arguments& args, host::Session& us)
{
    component::FilterChoice choice;
    // args.number keeps the value between 0 and the qint32 maximum, so the cast to qint32 never
    // wraps.
    choice.Storage = qint32(args.number(QStringLiteral("storage"), 0, std::numeric_limits<qint32>::max()));
    choice.FromLocationStr = args.value(QStringLiteral("from-location"));
    choice.ToLocationStr = args.value(QStringLiteral("to-location"));
    choice.Old_Articles = args.isSet(QStringLiteral("old-items"));
    // The storage is checked first because the location names below are looked up within this
    // storage.
    app::requireStorage(us, choice.Storage, true);
    // requireUsage has already made sure both location options are given or neither is, so testing
    // the first decides for both.
    if (!choice.FromLocationStr.isEmpty()) {
        app::requireLocationName(us, choice.Storage, choice.FromLocationStr);
        app::requireLocationName(us, choice.Storage, choice.ToLocationStr);
    }
    // Trimmed, so a group given only as spaces counts as no group at all.
    const QString group = args.value(QStringLiteral("group")).trimmed();
    if (!group.isEmpty()) {
        app::requireGroup(us, group);
        // The bare code is replaced by the group list read from the group table, with the
        // subgroups included only when --subgroups is set.
        auto groups = us.create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
        choice.Group = component::FilterGroupList(*groups, group, args.isSet(QStringLiteral("subgroups")));
    }
    return choice;
}

void requireUsage(const app::Arguments& args)
{
    const bool sheet = args.isSet(QStringLiteral("sheet"));
    // Exactly one of the two must be set. Both given makes true == true and neither makes false ==
    // false, and either way it is a usage error.
    if (sheet == args.isSet(QStringLiteral("storage")))
        throw app::UsageError(QStringLiteral("gi enten --sheet eller --storage"));
    // These options only narrow a selection, so they belong to the --storage form.
    const bool selectionOnly = args.isSet(QStringLiteral("from-location")) || args.isSet(QStringLiteral("to-location"))
                               || args.isSet(QStringLiteral("group")) || args.isSet(QStringLiteral("old-items"));
    if (sheet && selectionOnly)
        throw app::UsageError(QStringLiteral("--sheet tar ikke lokasjoner, varegruppe eller --old-items"));
    if (args.isSet(QStringLiteral("from-location")) != args.isSet(QStringLiteral("to-location")))
        throw app::UsageError(QStringLiteral("--from-location og --to-location gis sammen"));
    if (args.isSet(QStringLiteral("subgroups")) && !args.isSet(QStringLiteral("group")))
        throw app::UsageError(QStringLiteral("--subgroups krever --group"));
    const QString out = args.value(QStringLiteral("out"));
    // The suffix is compared without case, so "Liste.PDF" passes.
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw app::UsageError(QStringLiteral("--out må være en .pdf-fil"));
    // A relative --out is resolved against the current folder. Its folder must already exist and
    // be writable, so a bad path fails before any company is opened.
    const QFileInfo folder(QFileInfo(out).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw app::InputError(
            QStringLiteral("Mappen %1 finnes ikke eller kan ikke skrives til").arg(QDir::toNativeSeparators(folder.filePath())));
}

// The count list to walk the floor with, as a PDF: the user's stored sheet
// or the positions of a selection, by location and item.
int runCountList(const app::Arguments& args)
{
    // Usage is checked first so that no session or sheet is opened for a bad command line.
    requireUsage(args);
    // The user's own choice counts too: --blind only adds to it.
    const bool blind = args.isSet(QStringLiteral("blind")) || component::StoredBlind();
    host::report::CountList list;
    if (args.isSet(QStringLiteral("sheet"))) {
        app::ConsoleSheet console(args.company(), args.user());
        // An empty sheet gives an error and no PDF file is left behind.
        if (console.sheet().lines().isEmpty())
            throw host::Error(QStringLiteral("Tellearket har ingen linjer; ingen telleliste skrevet"));
        list = component::CountListOfSheet(console.sheet(), blind);
    } else {
        const std::unique_ptr<host::Session> session = app::openSession(args.company(), args.user());
        // The date on the list comes from the session's clock, formatted as dd.MM.yyyy, not from
        // the system date.
        const QString today = session->clock().today().toString(QStringLiteral("dd.MM.yyyy"));
        list = component::CountListOfSelection(*session, selectionOf(args, *session), today, blind);
    }
    // The path is made absolute so that the printed path is the full one.
    const QString path = QFileInfo(args.value(QStringLiteral("out"))).absoluteFilePath();
    if (!gui::writeCountListPdf(list, path))
        throw host::Error(QStringLiteral("Kan ikke skrive %1").arg(QDir::toNativeSeparators(path)));
    QTextStream(stdout) << "Telleliste: " << list.lines.size() << " linjer" << Qt::endl
                        << QDir::toNativeSeparators(path) << Qt::endl;
    return 0;
}

// A namespace-scope object, so the command is built during static initialisation; it is registered
// as a drawing command.
const app::CommandRegistrar countListCommand({
    QStringLiteral("countlist"),
    QStringLiteral("Skriver tellelisten (tellearkets linjer eller et utvalg) til en PDF"),
    {app::dbOption(), app::userOption(), flagOption("sheet", "linjene i brukerens lagrede telleark"),
     valuedOption("storage", "lageret (id)", "ID"),
     valuedOption("from-location", "første lokasjon i området (navn)", "NAVN"),
     valuedOption("to-location", "siste lokasjon i området (navn)", "NAVN"),
     valuedOption("group", "varegruppe (kode)", "KODE"), flagOption("subgroups", "også undergruppene"),
     flagOption("old-items", "også utgåtte varer"), flagOption("blind", "uten beholdning (blindtelling)"),
     valuedOption("out", "PDF-filen som skrives", "FIL")},
    {QStringLiteral("out")},
    {},
    runCountList,
    app::CommandKind::Drawing,
});

} // namespace
