#pragma once
#include "app/Commands.h"

#include <QString>
#include <QTextStream>

namespace bench {

// One result line of `storagecount bench NAME`: "<name> <n> <seconds> <per-second>".
void report(const QString& name, qint64 n, double seconds);

} // namespace bench
