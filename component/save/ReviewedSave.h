#pragma once
#include "component/save/SaveReview.h"

namespace component {

class SheetContext;

// The tolerance the user set for the save's review; off when none is set
// or the stored text is no tolerance.
Tolerance StoredTolerance();
// Throws host::Error when the setting cannot be written.
void StoreTolerance(const Tolerance& tolerance);

// The command "save": a sheet with differences is first shown to the user
// as a review; they post everything, everything but the lines over the
// tolerance (kept for a recount), or go back to the sheet (false: nothing
// was saved).
bool SaveAfterReview(SheetContext& sheet);

// The command "tolerance": asks for the review's tolerance and keeps it.
void AskTolerance(SheetContext& sheet);

} // namespace component
