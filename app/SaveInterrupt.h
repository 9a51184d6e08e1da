#pragma once

namespace component {
class SheetContext;
}

namespace app {

// Saves the sheet. A Ctrl-C stops the save between two lines, when what was
// posted is marked on the sheet; the user is then told how many lines were
// posted and that `storagecount savesheet` saves the rest. Nothing posted is
// lost either way; the notice only says where the save stood.
void saveTellingWhereCtrlCStopped(component::SheetContext& sheet);

} // namespace app
