#pragma once
#include "host/core/Amount.h"

#include <QString>
#include <functional>
#include <vector>

namespace host::qf_lager {
class storageC;
}

namespace component {

class SheetLines;

// The book stock of the sheet's lines at the count moment, each as
// SheetLines::bookStock gives it. For a past moment the lines to come are
// asked of the stock library many at once. A batch the library refuses is
// answered line by line, so that every line before a failing one gets its
// figure and the failure is raised at its own line, as it would be alone.
class BookStocks {
public:
    // wanted: the lines that will be asked for (every line when empty).
    BookStocks(const SheetLines& lines, host::qf_lager::storageC& stock, bool historic, QString moment,
               std::function<bool(int row)> wanted = {});

    host::Amount at(int row);

private:
    enum class State : char { Unknown, Known, LineByLine };
    void p_ReadAhead(int row);

    const SheetLines& m_lines;
    host::qf_lager::storageC& m_stock;
    bool m_historic;
    QString m_moment;
    std::function<bool(int row)> m_wanted;
    std::vector<State> m_state; // by row
    std::vector<host::Amount> m_known;
};

} // namespace component
