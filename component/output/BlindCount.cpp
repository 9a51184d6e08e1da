/*
 * Keeps the blind-count choice in the settings store and applies it to a sheet, where the flag,
 * the menu tick and the grid redraw all go through one helper. BlindHides names the book columns
 * that a blind sheet leaves out.
 */
#include "component/output/BlindCount.h"

#include "component/common/Grid.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"
#include "host/ui/MenuService.h"

namespace component {

namespace {
const QString Command = QStringLiteral("blind");
}

bool StoredBlind()
{
    const host::settings::SettingsStore store;
    // Only the stored text "1" means blind; a missing or different value reads as not blind.
    return store.read(sheet_settings::App, sheet_settings::GeneralSection, sheet_settings::BlindKey) == QLatin1String("1");
}

void StoreBlind(bool blind)
{
    host::settings::SettingsStore store;
    store.write(sheet_settings::App, sheet_settings::GeneralSection, sheet_settings::BlindKey,
                blind ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
void showBlind(SheetContext& sheet, bool blind)
{
    sheet.setBlind(blind);
    // A sheet without a menu service still switches; only the tick is skipped.
    if (sheet.menuService())
        sheet.menuService()->ChkUnChkTool(Command, blind);
    sheet.lcReg().Refresh();
}
} // namespace

void ApplyStoredBlind(SheetContext& sheet) { showBlind(sheet, StoredBlind()); }

void ToggleBlind(SheetContext& sheet)
{
    const bool blind = !sheet.isBlind();
    showBlind(sheet, blind);
    // The sheet switches before the setting is written, so a failed write is reported while the
    // sheet stays switched.
    try {
        StoreBlind(blind);
    } catch (const std::exception& e) {
        sheet.p_ShowError(QStringLiteral("Blindtelling"), host::describe(e), true);
    }
}

bool BlindHides(const SheetLines& lines, int dataCol)
{
    const SheetLines::Columns& c = lines.col();
    // Zero is excluded so it never matches a book column whose index is also zero.
    return dataCol != 0
           && (dataCol == c.inn || dataCol == c.out || dataCol == c.reserved || dataCol == c.amount || dataCol == c.differ);
}

} // namespace component
