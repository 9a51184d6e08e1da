#pragma once
#include "host/db/Database.h"

#include <QDate>
#include <QString>

namespace host::db {

struct DemoOptions {
    qint64 positions = 2000;
    qint64 movements = 20000;
    quint64 seed = 1;
    // The company's "today": movements lie in the year before this day.
    // The same anchor and seed give the same company on every backend.
    QDate anchor;
    // The login of the user who will open the company (gets a user row).
    QString login;
};

struct DemoSummary {
    qint64 items = 0;
    qint64 positions = 0;
    qint64 movements = 0;
    qint64 countLines = 0;
    qint64 locations = 0;
    qint64 reservations = 0;
};

// Fills an empty company database (schema created, no rows) with a Norwegian
// trading company: item groups with subgroups, items with units, cartons and
// EAN codes, storages with and without locations, stock positions (also
// without storage or location), a year of movements and earlier counts with
// inn - ut of every position equal to the sum of its movement lines, and
// reservations. Deterministic in the options; one transaction.
DemoSummary buildDemoCompany(Database& database, const DemoOptions& options);

} // namespace host::db
