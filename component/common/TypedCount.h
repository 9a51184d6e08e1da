#pragma once
#include "host/core/Amount.h"

#include <QString>
#include <optional>

namespace component {

// A count as the user types it: a number in the system's format, digit
// groups perhaps set apart by blanks ("1 000", also the no-break spaces),
// not below zero. Anything else is no count: a typo must be refused, never
// read as 0, and a minus must not post a stock below nothing.
std::optional<host::Amount> ReadTypedCount(const QString& text);

// A number, but below zero: refused for that reason rather than as no number.
bool IsCountBelowZero(const QString& text);

// What the user is told when a typed count is refused, the reason (say, a
// number past the range) after it when there is one; a count below zero
// says so without being told.
QString NotACountMessage(const QString& typed, const QString& reason = QString());

} // namespace component
