#pragma once
#include <QString>

namespace component {

class Form;

// The window's outer place and size in twips, kept per user under
// (application, "wsize", "left" / "top" / "width" / "height"). An empty
// application name stands for the component's own ("StorageCount").
// A minimised window stores nothing, so the next session opens with the
// last normal size.
void SaveWindowPlacement(const Form& window, const QString& application);
// Each value not stored, or not a number, keeps the window's current one.
void LoadWindowPlacement(Form& window, const QString& application);

} // namespace component
