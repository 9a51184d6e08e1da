#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace component {

class SheetContext;

// What the filter dialog hands the count sheet after OK: one storage, the
// names of a location range (both "" for none), the item-group list for the
// stock library, what to show, whether old items count, and whether the
// counts are filled out with the book stock.
struct FilterChoice {
    qint32 Storage = 0;
    QString FromLocationStr;
    QString ToLocationStr;
    QString Group;
    qint16 ToShow = 0;
    bool Old_Articles = false;
    bool FyllutAntall = false;
};

// Asks the user for a selection, modal over the sheet; none when cancelled.
using FilterDialog = std::function<std::optional<FilterChoice>(SheetContext&)>;

// The filter dialog of the sheet.
std::optional<FilterChoice> AskFilterChoice(SheetContext& sheet);

// How a filter command ended.
enum class FilterOutcome {
    Kept,      // unsaved changes were not given up: no selection was asked
    Cancelled, // the user cancelled the selection
    Refused,   // too many positions: the lines are as they were
    Fetched,   // the lines are the positions of the selection
};

} // namespace component
