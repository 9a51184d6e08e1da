/*
 * Gives the book stock of each sheet line at the count moment. For the current moment every call
 * goes straight to SheetLines::bookStock. For a past moment, at reads ahead from the asked row,
 * fetching up to 2048 wanted, still-unknown rows in one library batch, and caches the figures by
 * row. A batch that fails marks its rows LineByLine, so each of them is then asked alone.
 */
#include "component/sheet/BookStocks.h"

#include "component/common/SubMini.h"
#include "component/sheet/SheetLines.h"
#include "host/stock/storageC.h"

namespace component {

namespace {
// Lines asked of the stock library at once: large enough that the
// statements cost little beside the rows they read.
constexpr int ReadAhead = 2048;
} // namespace

BookStocks::BookStocks(const SheetLines& lines, host::qf_lager::storageC& stock, bool historic, QString moment,
                       std::function<bool(int row)> wanted)
    : m_lines(lines), m_stock(stock), m_historic(historic), m_moment(std::move(moment)), m_wanted(std::move(wanted))
{
    // One entry per row plus an unused slot 0, so the 1-based row indexes directly.
    if (m_historic) {
        m_state.assign(size_t(lines.RowCount()) + 1, State::Unknown);
        m_known.resize(m_state.size());
    }
}

host::Amount BookStocks::at(int row)
{
    // Current moments and rows outside the sheet bypass the cache.
    if (!m_historic || row < 1 || row >= int(m_state.size()))
        return m_lines.bookStock(row, m_stock, m_historic, m_moment);
    if (m_state[size_t(row)] == State::Unknown)
        p_ReadAhead(row);
    if (m_state[size_t(row)] == State::Known)
        return m_known[size_t(row)];
    return m_lines.bookStock(row, m_stock, m_historic, m_moment);
}

void BookStocks::p_ReadAhead(int row)
{
    std::vector<int> rows;
    std::vector<host::Amount> ids;
    for (int r = row; r < int(m_state.size()) && int(rows.size()) < ReadAhead; ++r) {
        // The asked row is always included, even when it is not wanted or not unknown.
        if (r != row && (m_state[size_t(r)] != State::Unknown || (m_wanted && !m_wanted(r))))
            continue;
        rows.push_back(r);
        ids.push_back(ToAmount(m_lines.cell(r, SheetLines::StockIdColumn)));
    }
    try {
        const std::vector<host::Amount> stocks = m_stock.GetCalculatedStorageBatch(ids, m_moment);
        for (size_t i = 0; i < rows.size(); ++i) {
            m_state[size_t(rows[i])] = State::Known;
            m_known[size_t(rows[i])] = stocks[i];
        }
    } catch (const std::exception&) {
        // Each of these rows is then asked alone, so a failure surfaces at its own row.
        for (int r : rows)
            m_state[size_t(r)] = State::LineByLine;
    }
}

} // namespace component
