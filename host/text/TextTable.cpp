/*
 * Keeps a table of text cells with 1-based row and column indices that grows on demand, and
 * converts it to and from one string with one separator between columns and another between rows.
 * Rows may be shorter than m_cols, the widest row seen; missing cells read as empty text and are
 * written out as empty fields. Sort orders the rows by the keys added with AddSortKey, either as
 * amounts or by Norwegian collation.
 */
#include "host/text/TextTable.h"

#include "host/core/Amount.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <variant>

namespace host::text {

namespace {
QChar sepChar(int code) { return QChar(char16_t(code)); }
} // namespace

QString TextTable::TextArray(int col, int row) const
{
    // An index out of range gives an empty string and never grows the table.
    if (row < 1 || row > RowCount() || col < 1)
        return {};
    const Row& r = m_rows[row - 1];
    return col <= int(r.size()) ? r[col - 1] : QString();
}

void TextTable::SetTextArray(int col, int row, const QString& text)
{
    // Column or row 0 is where a look-up of a missing key lands; nothing is kept there.
    if (row < 1 || col < 1)
        return;
    growTo(row);
    Row& r = m_rows[row - 1];
    // Resizing pads the row with empty strings. Example: SetTextArray(3, 2, "x") on an empty table
    // gives two rows, row 2 being ["", "", "x"], and m_cols 3.
    if (int(r.size()) < col)
        r.resize(col);
    r[col - 1] = text;
    m_cols = std::max(m_cols, col);
}

void TextTable::growTo(int rows)
{
    if (rows > RowCount())
        m_rows.resize(rows);
}

void TextTable::InsertRow(int row)
{
    if (row < 1)
        return;
    // A row past the end is not shifted in; the table just grows so that the row exists and is
    // empty.
    if (row > RowCount()) {
        growTo(row);
        return;
    }
    m_rows.insert(m_rows.begin() + (row - 1), Row());
}

void TextTable::DeleteRow(int row)
{
    if (row < 1 || row > RowCount())
        return;
    m_rows.erase(m_rows.begin() + (row - 1));
    // m_cols is reset only when the table becomes empty; otherwise it keeps the old width even if
    // the widest row was removed.
    if (m_rows.empty())
        m_cols = 0;
}

void TextTable::Clear()
{
    m_rows.clear();
    m_cols = 0;
}

int TextTable::FindColumn(const QString& text, int startCol, int row) const
{
    if (row < 1 || row > RowCount())
        return 0;
    const Row& r = m_rows[row - 1];
    for (int c = std::max(startCol, 1); c <= m_cols; ++c) {
        // A cell beyond a short row counts as empty, so searching for "" can match it.
        const bool equal = c <= int(r.size()) ? r[c - 1] == text : text.isEmpty();
        if (equal)
            return c;
    }
    return 0;
}

int TextTable::FindRow(const QString& text, int startRow, int col) const
{
    // A column beyond m_cols gives 0 without looking at any row.
    if (col < 1 || col > m_cols)
        return 0;
    for (int i = std::max(startRow, 1); i <= RowCount(); ++i) {
        const Row& r = m_rows[i - 1];
        const bool equal = col <= int(r.size()) ? r[col - 1] == text : text.isEmpty();
        if (equal)
            return i;
    }
    return 0;
}

void TextTable::SetContents(const Array2D& array)
{
    Clear();
    m_rows.reserve(array.size());
    for (const QStringList& fields : array) {
        m_rows.emplace_back(fields.begin(), fields.end());
        m_cols = std::max(m_cols, int(fields.size()));
    }
}

TextTable::Row TextTable::splitRow(QStringView text, QChar sep)
{
    Row row;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sep, from);
        const QStringView cell = text.mid(from, (at < 0 ? text.size() : at) - from);
        // Example: "a", separator, separator, "b" gives ["a", "", "b"], and a trailing separator
        // adds a final empty cell.
        row.push_back(cell.isEmpty() ? QString() : cell.toString());
        if (at < 0)
            return row;
        from = at + 1;
    }
}

void TextTable::SetText(const QString& text)
{
    Clear();
    // An empty string gives no rows at all rather than one empty row.
    if (text.isEmpty())
        return;
    const QChar rowSep = sepChar(m_rowSep);
    const QChar colSep = sepChar(m_colSep);
    const QStringView all(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = all.indexOf(rowSep, from);
        m_rows.push_back(splitRow(all.mid(from, (at < 0 ? all.size() : at) - from), colSep));
        m_cols = std::max(m_cols, int(m_rows.back().size()));
        if (at < 0)
            break;
        from = at + 1;
    }
}

void TextTable::appendRowText(QString& out, const Row& row) const
{
    const QChar colSep = sepChar(m_colSep);
    for (int c = 0; c < m_cols; ++c) {
        if (c > 0)
            out += colSep;
        if (c < int(row.size()))
            out += row[c];
    }
}

QString TextTable::Text() const
{
    qsizetype size = 0;
    for (const Row& r : m_rows) {
        // The reservation counts m_cols separators per row plus the cell lengths, which covers the
        // separators written.
        size += m_cols;
        for (const QString& cell : r)
            size += cell.size();
    }
    QString out;
    out.reserve(size);
    const QChar rowSep = sepChar(m_rowSep);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i > 0)
            out += rowSep;
        appendRowText(out, m_rows[i]);
    }
    return out;
}

QString TextTable::RowText(int row) const
{
    QString out;
    appendRowText(out, row >= 1 && row <= RowCount() ? m_rows[row - 1] : Row());
    return out;
}

void TextTable::SetRowText(int row, const QString& text)
{
    if (row < 1)
        return;
    growTo(row);
    Row& r = m_rows[row - 1];
    // Empty text clears the row's cells but keeps the row and the current m_cols.
    if (text.isEmpty()) {
        r.clear();
        return;
    }
    r = splitRow(text, sepChar(m_colSep));
    m_cols = std::max(m_cols, int(r.size()));
}

void TextTable::AddSortKey(int col, int kind, int direction)
{
    // Any non-zero direction means ascending. Sort compares kind 1 as amounts and any other kind
    // as collated text.
    m_sortKeys.push_back(SortKey{col, kind, direction != 0});
}

void TextTable::Sort()
{
    // With no keys or fewer than two rows, the order stays as it is.
    if (m_sortKeys.empty() || m_rows.size() < 2)
        return;
    QCollator collator(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // One precomputed key per row and sort key, so a comparison never parses or collates.
    using Key = std::variant<QCollatorSortKey, Amount>;
    const std::size_t n = m_rows.size();
    std::vector<std::vector<Key>> keys(m_sortKeys.size());
    for (std::size_t k = 0; k < m_sortKeys.size(); ++k) {
        keys[k].reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const QString cell = TextArray(m_sortKeys[k].col, int(i) + 1);
            if (m_sortKeys[k].kind == 1)
                keys[k].emplace_back(Amount::parse(cell).value_or(Amount()));
            else
                keys[k].emplace_back(collator.sortKey(cell));
        }
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps rows that are equal on every key in their original order; each later
    // key only breaks ties left by the earlier ones.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < m_sortKeys.size(); ++k) {
            int c;
            if (const auto* ta = std::get_if<QCollatorSortKey>(&keys[k][a]))
                c = ta->compare(std::get<QCollatorSortKey>(keys[k][b]));
            else {
                const Amount x = std::get<Amount>(keys[k][a]);
                const Amount y = std::get<Amount>(keys[k][b]);
                c = x < y ? -1 : (y < x ? 1 : 0);
            }
            if (c != 0)
                return m_sortKeys[k].ascending ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(n);
    // The rows are moved into the new order and then swapped in; the old slots are left emptied.
    for (std::size_t i : order)
        sorted.push_back(std::move(m_rows[i]));
    m_rows = std::move(sorted);
}

} // namespace host::text
