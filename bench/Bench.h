#pragma once
#include "app/Commands.h"

#include <QString>
#include <QTextStream>

namespace bench {

// `storagecount bench NAME [options]` runs the benchmark registered under NAME.
struct BenchRegistrar {
    BenchRegistrar(const QString& name, const QString& usage, app::Command run);
};

// One result line: "<name> <n> <seconds> <per-second>".
void report(const QString& name, qint64 n, double seconds);

} // namespace bench
