#pragma once
#include "host/core/Amount.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace host {
class Session;
}

namespace host::stock {

// One count to post: the stock position, the counted quantity and, for a
// count of a past moment, that moment.
struct CountAdjustment {
    qint32 position = 0;
    Amount count;
    std::optional<QDateTime> moment;
};

// Posts counts of distinct stock positions together, in order, as the stock
// library posts each alone: a count line of the difference to the book stock
// (at the moment, else now, read in the same transaction) and inn/ut moved by
// it. On PostgreSQL the whole set is one statement, so a batch costs one
// round trip however many lines it has. All or nothing: false, with nothing
// changed, when a position does not exist.
bool postCounts(Session& us, const std::vector<CountAdjustment>& counts, const QString& sign);

} // namespace host::stock
