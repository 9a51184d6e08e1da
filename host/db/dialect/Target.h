#pragma once
#include "host/db/Database.h"
#include "host/db/dialect/Analyzer.h"

#include <QStringList>
#include <memory>

namespace host::db::dialect {

// How a statement's literal reaches the backend.
enum class SlotKind : unsigned char {
    Integer,  // a whole number as written
    Decimal,  // a number with a decimal point or exponent
    Text,     // the string's text
    DateTime, // the string read as a date in the host's order
    Now,      // the session clock's now (getdate())
};

// Everything that differs between backends when writing SQL; the emitter
// asks the target for each such piece and writes the rest itself.
class Target {
public:
    virtual ~Target() = default;
    virtual QString identifier(const QString& name) const = 0;
    // Parameter number (from 1). bare: it stands where its type cannot be
    // told from what is around it (a select item, a CASE result, an argument).
    virtual QString parameter(int number, SlotKind kind, bool bare) const = 0;
    virtual QString addDays(const QString& moment, const QString& days, bool subtract) const = 0;
    virtual QString cast(const QString& value, CastFamily family, const QStringList& typeArgs) const = 0;
    // A scalar function of the host dialect (lower-case name, arguments
    // written); dateadd/datediff get the unit name as their first argument.
    virtual QString function(const QString& name, const QStringList& args) const = 0;
    virtual QString concat(const QString& a, const QString& b) const = 0;
    // Text compared or ordered as the host's server does it (case-insensitive).
    virtual QString collateText(const QString& value) const = 0;
    virtual QString like(const QString& value, const QString& pattern, const QString& escape, bool negated) const = 0;
    // An ORDER BY term, ascending or descending, with nulls where the host's server puts them.
    virtual QString orderItem(const QString& term, bool descending) const
    {
        return descending ? term + QLatin1String(" DESC") : term;
    }
};

std::unique_ptr<Target> makeTarget(Backend backend);

} // namespace host::db::dialect
