#pragma once
#include "host/core/Amount.h"

#include <QString>
#include <optional>

namespace component {

// A count as the user types it: a number in the system's format, digit
// groups perhaps set apart by blanks ("1 000", also the no-break spaces).
// Anything else is no count: a typo must be refused, never read as 0.
std::optional<host::Amount> ReadTypedCount(const QString& text);

// What the user is told when a typed count is refused, the reason (say, a
// number past the range) after it when there is one.
QString NotACountMessage(const QString& typed, const QString& reason = QString());

} // namespace component
