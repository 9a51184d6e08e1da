#pragma once
#include <QLocale>

namespace gui {

// Qt's own texts (the buttons of every question, the file, input and print
// dialogs) in Norwegian, like the rest of the program: Nynorsk for a
// Nynorsk user, Bokmål for everyone else, each falling back to the other
// for a text it lacks. A bare C/POSIX locale is taken as Norwegian Bokmål.
// Installing again replaces what an earlier call installed.
void installQtTranslations(const QLocale& system = QLocale::system());

} // namespace gui
