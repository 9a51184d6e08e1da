/*
 * Shows the filter dialog modal over the sheet and turns the values it holds after closing into a
 * FilterChoice, or none when the user cancelled it.
 */
#include "component/filter/FilterChoice.h"

#include "component/common/Ui.h"
#include "component/filter/frmFilter.h"
#include "component/sheet/SheetContext.h"

namespace component {

std::optional<FilterChoice> AskFilterChoice(SheetContext& sheet)
{
    frmFilter dialog(sheet.ui());
    dialog.setUs(sheet.us());
    sheet.ui().showModal(dialog, &sheet.form());
    if (dialog.Canceled)
        return std::nullopt;
    // Group() builds the group list only now, after OK.
    return FilterChoice{dialog.Storage,     dialog.FromLocationStr, dialog.ToLocationStr,  dialog.Group(),
                        dialog.ToShow(),    dialog.Old_Articles,    dialog.FyllutAntall};
}

} // namespace component
