#pragma once
#include "app/Commands.h"
#include "bench/LongRun.h"

#include <QString>
#include <QTextStream>

namespace bench {

// One result line of `storagecount bench NAME`: "<name> <n> <seconds> <per-second>".
void report(const QString& name, qint64 n, double seconds);
// The figures of a long run: each as a result line, its bare one as
// "<name>.bare ...", then "<name>.ratio <ours/bare>".
void reportAll(const std::vector<Figure>& figures);

} // namespace bench
