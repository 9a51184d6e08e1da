#pragma once

namespace component {

class SheetContext;
class SheetLines;

// Counting blind: counters who see the book stock tend to write it down, so
// the sheet, the count list and the export can leave out the book figures
// (in, out, reserved, book stock, difference) until the review before the
// save shows them. A choice of the user's, kept with the sheet's settings.
bool StoredBlind();
// Throws host::Error when the setting cannot be written.
void StoreBlind(bool blind);

// The user's choice on the sheet and ticked in the menu (the first activation).
void ApplyStoredBlind(SheetContext& sheet);
// The command "blind": turned on or off, kept, ticked in the menu, the grid redrawn.
void ToggleBlind(SheetContext& sheet);

// Whether a blind sheet leaves this data column out.
bool BlindHides(const SheetLines& lines, int dataCol);

} // namespace component
