#pragma once
#include <QList>
#include <QStringList>

namespace host::text {

// The two-dimensional list that host list calls return: row 0 holds the
// field names, every further row one record, all values as text.
using Array2D = QList<QStringList>;

} // namespace host::text
