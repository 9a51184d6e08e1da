#pragma once
#include <QIcon>

namespace gui {

// The program's own icon: the one installed in the icon theme under the
// program's desktop id, else the copy built into the program.
QIcon programIcon();

} // namespace gui
