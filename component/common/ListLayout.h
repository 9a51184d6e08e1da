#pragma once

namespace host::text {
class TextTable;
}

namespace component {

class Grid;

// Binds a grid to a latList layout: its visible entries become the grid's
// columns (titles, widths, alignments), each display column bound to the
// layout row of its entry; the grid's Tag names the layout's "style" column.
void ApplyListLayout(Grid& grid, const host::text::TextTable& layout);

} // namespace component
