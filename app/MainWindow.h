#pragma once
#include <QString>

namespace app {

// Opens the company and shows the count sheet; returns the exit code.
int runDesktop(const QString& companyTarget, const QString& userName);

} // namespace app
