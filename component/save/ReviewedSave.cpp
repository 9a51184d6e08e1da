/*
 * Keeps the review's tolerance in the settings store and runs the save command behind a review.
 * SaveAfterReview builds a SaveReview from the sheet's lines and the stored tolerance. It saves at
 * once when no position has a difference; otherwise it shows the review with OK/Cancel, or with
 * Yes/No/Cancel when some line is over the tolerance. Every save path goes through HoldOverSave
 * with CountSave as its save, so uncounted recount lines stay even when everything is saved.
 */
#include "component/save/ReviewedSave.h"

#include "component/common/Ui.h"
#include "component/save/CountSave.h"
#include "component/save/HoldOverSave.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"

namespace component {

namespace {
const QString ReviewTitle = QStringLiteral("Gjennomgang før lagring");
const QString ToleranceTitle = QStringLiteral("Toleranse");
} // namespace

// A stored text that parse rejects, such as "-5", falls back to the default tolerance, which is
// off.
Tolerance StoredTolerance()
{
    const host::settings::SettingsStore store;
    return Tolerance::parse(store.read(sheet_settings::App, sheet_settings::GeneralSection, sheet_settings::ToleranceKey))
        .value_or(Tolerance());
}

void StoreTolerance(const Tolerance& tolerance)
{
    host::settings::SettingsStore store;
    store.write(sheet_settings::App, sheet_settings::GeneralSection, sheet_settings::ToleranceKey, tolerance.text());
}

bool SaveAfterReview(SheetContext& sheet)
{
    const SaveReview review = SaveReview::of(sheet.lines(), StoredTolerance());
    // An empty hold-over list still holds back the rows marked for recount that nobody counted
    // again; it returns true because a save ran, whatever it posted.
    const auto saveAll = [&sheet] {
        HoldOverSave(sheet, {}, [](SheetContext& s) { CountSave(s).Run(); }).Run();
        return true;
    };
    if (!review.hasDifferences())
        return saveAll();
    QString text = review.text().join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    // With the tolerance off, or no line past it, there is nothing to hold over, so only post-all
    // or back is offered; saveAll runs only on OK.
    if (review.overTolerance.empty()) {
        text += QStringLiteral("OK: lagre alt.\nAvbryt: tilbake til arket.");
        return sheet.ui().MsgBox(text, MsgButtons::OKCancel, MsgIcon::Question, ReviewTitle) == MsgAnswer::OK
            && saveAll();
    }
    text += QStringLiteral("Ja: lagre alt.\n"
                           "Nei: lagre alt unntatt linjene over toleransen; de blir stående i arket for ny telling.\n"
                           "Avbryt: tilbake til arket.");
    switch (sheet.ui().MsgBox(text, MsgButtons::YesNoCancel, MsgIcon::Question, ReviewTitle)) {
    case MsgAnswer::Yes: return saveAll();
    case MsgAnswer::No:
        HoldOverSave(sheet, review.overTolerance, [](SheetContext& s) { CountSave(s).Run(); }).Run();
        return true;
    default: return false;
    }
}

void AskTolerance(SheetContext& sheet)
{
    // An off tolerance is offered as "av" because its text is empty, and an empty answer means
    // cancel here.
    const QString typed = sheet.ui().InputBox(
        QStringLiteral("Differanser over toleransen vises før lagring og kan telles på nytt.\n"
                       "Skriv et antall i grunnenhet (5) eller en prosent av beholdningen (10%). \"av\" slår den av."),
        ToleranceTitle, StoredTolerance().isOff() ? QStringLiteral("av") : StoredTolerance().text());
    if (typed.trimmed().isEmpty())
        return; // cancelled: the tolerance stays
    const std::optional<Tolerance> tolerance = Tolerance::parse(typed);
    if (!tolerance) {
        sheet.ui().MsgBox(QStringLiteral("\"%1\" er ingen toleranse. Skriv et antall (5) eller en prosent (10%).").arg(typed),
                          MsgButtons::OK, MsgIcon::Exclamation, ToleranceTitle);
        return;
    }
    // A failed write is shown by its description alone.
    try {
        StoreTolerance(*tolerance);
    } catch (const std::exception& e) {
        sheet.p_ShowError(QStringLiteral("Toleranse"), host::describe(e), true);
    }
}

} // namespace component
