#pragma once
#include <QString>

namespace app {

// Opens the company and shows the count sheet; returns the exit code. With
// a screenshot path the window is saved as a picture once drawn, and the
// program ends.
int runDesktop(const QString& companyTarget, const QString& userName, const QString& screenshot = {});

} // namespace app
