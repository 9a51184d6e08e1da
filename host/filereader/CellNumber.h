#pragma once
#include <QString>
#include <QStringView>

namespace host::filereader {

// A spreadsheet's number as its user sees it: at most 15 significant digits
// (what spreadsheet programs show, so 11.999999999999998 reads "12"), the
// shortest text that gives that number back, never in exponent form, with
// the system's decimal separator ("2,5").
QString cellNumber(double value);
// The stored text of a number cell ("2.5", "1E-3"); a text that is not a
// number is given back as it stands.
QString cellNumber(QStringView stored);

} // namespace host::filereader
