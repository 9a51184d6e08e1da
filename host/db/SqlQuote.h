#pragma once
#include "host/core/Amount.h"
#include <QString>

namespace host::db {

// The one way outside text enters a host-dialect statement: as a quoted
// string literal with every quote doubled. Control characters other than
// tab are dropped. maxLength > 0 cuts the text first.
QString quoteText(const QString& text, int maxLength = 0);
// True when quoteText keeps every character of the text. A look-up by a
// text it would change ("10<SOH>01" becomes '1001') finds a row the text
// does not name, so such a text names nothing.
bool quotesWhole(const QString& text);
// A number literal: always '.' as decimal point, never locale text.
QString numberLiteral(const Amount& value);
QString numberLiteral(qint64 value);
// A "like" operand that finds the typed text anywhere, its own wildcards
// (%, _, [) matching only themselves: "'%50!%%' escape '!'".
QString containsPattern(const QString& typed);

} // namespace host::db
