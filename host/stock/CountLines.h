#pragma once
#include <QString>
#include <QtGlobal>

namespace host::stock {

// A count is posted as a delivery line with one of these pick ids: a count
// for now, and a count for a past moment (whose transdato is that moment).
inline constexpr qint32 CountPickNow = -997;
inline constexpr qint32 CountPickPast = -998;

// The two ids as a list for "pickid in ...".
inline QString countPickIds()
{
    return QStringLiteral("(%1, %2)").arg(CountPickNow).arg(CountPickPast);
}

} // namespace host::stock
