#pragma once
#include "component/filter/FilterChoice.h"
#include "host/report/qelreport.h"

#include <functional>
#include <optional>

namespace host {
class Session;
}

namespace component {

class SheetContext;

// What a count list lists: the sheet's lines, or the stock positions of a
// selection as the filter makes it (storage, location range, item-group
// list, what to show, old items; filling out does not apply).
struct CountListChoice {
    bool sheetLines = true;
    FilterChoice selection;
};

// Asks the user what to list, modal over the sheet; none when cancelled.
using CountListDialog = std::function<std::optional<CountListChoice>(SheetContext&)>;
// The sheet's question: its lines or a selection (then the filter dialog);
// an empty sheet goes straight to the selection.
std::optional<CountListChoice> AskCountListChoice(SheetContext& sheet);

// The sheet's lines to count: book stock at the count moment, in the unit
// the sheet shows the line in (and reads its count in).
host::report::CountList CountListOfSheet(SheetContext& sheet, bool blind);
// The positions of a selection, book stock as the books hold it now, in
// the item's own unit; countDate goes in the page header.
host::report::CountList CountListOfSelection(host::Session& us, const FilterChoice& selection,
                                             const QString& countDate, bool blind);

// The order a list is walked in: storage, location, item; lines without a
// storage or location after those with one.
void SortForWalking(std::vector<host::report::CountListLine>& lines);

// The list the user chose for the command "print"; none when cancelled.
std::optional<host::report::CountList> ChosenCountList(SheetContext& sheet, const CountListDialog& ask);

} // namespace component
