#include "app/Commands.h"
#include "app/ConsoleSheet.h"
#include "app/SaveInterrupt.h"
#include "app/SheetCommand.h"

#include "component/save/HoldOverSave.h"
#include "component/save/ReviewedSave.h"
#include "component/sheet/frmCount.h"

#include <QTextStream>
#include <climits>

namespace {

// --tolerance as given, else the user's own setting.
component::Tolerance toleranceOf(const app::Arguments& args)
{
    if (!args.isSet(QStringLiteral("tolerance")))
        return component::StoredTolerance();
    const std::optional<component::Tolerance> tolerance =
        component::Tolerance::parse(args.value(QStringLiteral("tolerance")));
    if (!tolerance)
        throw app::UsageError(QStringLiteral("--tolerance må være et antall (5) eller en prosent (10%)"));
    return *tolerance;
}

// Saves the sheet that a cut-off save or a command left in the user's
// settings, as the window would at its next start, after printing the
// review a supervisor reads before posting; with --hold-over the lines past
// the tolerance stay in the stored sheet for a recount.
int runSaveSheet(const app::Arguments& args)
{
    const component::Tolerance tolerance = toleranceOf(args);
    const bool holdOver = args.isSet(QStringLiteral("hold-over"));
    if (holdOver && tolerance.isOff())
        throw app::UsageError(QStringLiteral("--hold-over trenger en toleranse (--tolerance, eller satt i vinduet)"));
    app::ConsoleSheet console(args.company());
    component::frmCount& sheet = console.sheet();
    const int lines = sheet.lines().RowCount();
    QTextStream out(stdout);
    out << "Lagret telleark: " << lines << " linjer" << Qt::endl;
    if (lines == 0)
        return 0;
    app::printCountMoment(sheet);
    const component::SaveReview review = component::SaveReview::of(sheet.lines(), tolerance);
    for (const QString& line : review.text(INT_MAX))
        out << line << Qt::endl;
    const int held = component::HoldOverSave(sheet, holdOver ? review.overTolerance : std::vector<component::ReviewLine>(),
                                             app::saveTellingWhereCtrlCStopped)
                         .Run();
    if (held > 0)
        out << "Holdt tilbake for ny telling: " << held << " linjer" << Qt::endl;
    // The stored copy follows the sheet: what a failed save did not post
    // stays, what was posted marked, for the next savesheet to finish.
    sheet.p_StoreSheet();
    return sheet.lastError().isEmpty() ? 0 : 1; // the sheet said why
}

const app::CommandRegistrar saveSheetCommand({
    QStringLiteral("savesheet"),
    QStringLiteral("Viser gjennomgangen og lagrer tellearket som ligger lagret, uten vindu"),
    {app::dbOption(), app::userOption(),
     app::valuedOption("tolerance", "differanser over dette (antall i grunnenhet, eller prosent som 10%) vises for seg",
                       "N|N%"),
     app::flagOption("hold-over", "lagre bare linjene innenfor toleransen; de andre blir i arket for ny telling")},
    {},
    {},
    runSaveSheet,
});

} // namespace
