#pragma once
#include "host/core/Amount.h"

#include <QString>

namespace component {

// The unit a line is counted in: its name and how many base units one of
// it holds (0 or 1: the base unit itself). Counts travel in base units; the
// double-count dialog shows and takes them in this unit.
struct CountUnit {
    QString name;
    host::Amount factor;

    // The factor to divide a base quantity by, never 0.
    host::Amount divisor() const { return factor > host::Amount() ? factor : host::Amount::fromUnits(1); }
};

} // namespace component
