#pragma once
#include "host/text/TextTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace component {

class SheetContext;

// What the user chose for a zero count: the period, the storages and
// locations to zero, and whether positions already at 0 are left out.
struct ZeroCountChoice {
    // Dates in the host's date order, as the count sheet writes them.
    QString fromDate;        // the first day of the period
    QString countDate;       // the count date: the last day of the period
    bool endOfDay = true;    // the count counts for the end of that day, else its start
    QList<qint32> storages;  // at least one; 0 is the undefined storage
    QList<qint32> locations; // none: every location of the storages
    bool excludeZero = false;

    // The time of day of the count: "23:59:00" at the end of the day, else "00:00:00".
    QString TimeofDay() const;
};

// Ids as a list for a statement: the numbers joined by ",".
QString IdList(const QList<qint32>& ids);

// Asks the user for a zero count over the sheet; nothing when cancelled.
using ZeroCountDialog = std::function<std::optional<ZeroCountChoice>(SheetContext& sheet)>;
// The zero-count dialog over the sheet.
std::optional<ZeroCountChoice> AskZeroCountChoice(SheetContext& sheet);

// The statements of a zero count: the rows (at most RowLimit), and how many
// rows there are in all (the same positions, no amount filter).
struct ZeroCountStatement {
    static constexpr qint32 RowLimit = 10000;
    QString select;
    QString count;
    QStringList keys; // per selected column: "id" or the sheet's column key
};

// The positions a zero count found, as lines of the sheet.
struct ZeroCountData {
    host::text::TextTable rows;
    QStringList keys;
    qint32 total = 0;
    bool IsAllRowsFetched() const { return total <= ZeroCountStatement::RowLimit; }
};

} // namespace component
