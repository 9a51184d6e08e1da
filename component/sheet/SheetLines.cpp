/*
 * Owns the count sheet's lines as a TextTable whose data columns are found by key in the list
 * layout. Every write goes through changedRow or changedFrom, which keep a journal and call the
 * change listener. The journal is a set of single changed rows, a from-row mark meaning every row
 * from there on changed, and a flag for a changed line count. journalInto reads that journal into
 * a SheetChanges, and markWritten resets it once the stored copy holds it. setLayout must run
 * first: until it does, every key's column is 0, so reads are empty and writes are dropped.
 */
#include "component/sheet/SheetLines.h"

#include "component/common/SubMini.h"
#include "host/sheetstore/SheetStore.h"
#include "host/stock/storageC.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace component {

void SheetLines::setLayout(const TextTable& listLayout)
{
    m_layout = listLayout;
    // Each key's column is its row in the layout's "name" column. For a key the layout lacks the
    // column is 0, which cell, setCell and findRow all treat as absent.
    m_col.ident = column(QStringLiteral("ident"));
    m_col.itemname = column(QStringLiteral("itemname"));
    m_col.storage_id = column(QStringLiteral("storage_id"));
    m_col.storage = column(QStringLiteral("storage"));
    m_col.location_id = column(QStringLiteral("location_id"));
    m_col.location = column(QStringLiteral("location"));
    m_col.inn = column(QStringLiteral("inn"));
    m_col.out = column(QStringLiteral("out"));
    m_col.reserved = column(QStringLiteral("reserved"));
    m_col.amount = column(QStringLiteral("amount"));
    m_col.count = column(QStringLiteral("count"));
    m_col.differ = column(QStringLiteral("differ"));
    m_col.UnitConversionFactor = column(QStringLiteral("UnitConversionFactor"));
    m_col.unit = column(QStringLiteral("unit"));
    m_col.baseUnit = column(QStringLiteral("baseUnit"));
}

int SheetLines::column(const QString& key) const { return FindKeyRow(QStringLiteral("name"), key, m_layout); }

QString SheetLines::keyOf(int dataCol) const
{
    // Column 1 is the stock position id and has no key, so columns below 2 give no name.
    return dataCol >= 2 ? GetColumnValue(QStringLiteral("name"), dataCol, m_layout) : QString();
}

QString SheetLines::cell(int row, int dataCol) const
{
    return dataCol > 0 ? m_table.TextArray(dataCol, row) : QString();
}

host::Amount SheetLines::inUnit(host::Amount base, host::Amount factor)
{
    // A zero factor counts as a unit of one base unit, so the quantity stays as it is.
    if (factor == host::Amount())
        factor = host::Amount::fromUnits(1);
    const qint64 raw = (base / factor).raw();
    constexpr qint64 Step = host::Amount::Scale / 100;
    // Half a hundredth is added, or subtracted for a negative value, before integer division
    // truncates toward zero, so halves round away from zero. For example, 10/3 = 3.3333 becomes
    // 3.3383 and truncates to 3.33, while 2/3 = 0.6667 becomes 0.6717 and truncates to 0.67.
    const qint64 rounded = (raw >= 0 ? raw + Step / 2 : raw - Step / 2) / Step * Step;
    return host::Amount::fromRaw(rounded);
}

host::Amount SheetLines::amount(int row, int dataCol) const { return ToAmount(cell(row, dataCol)); }

qint32 SheetLines::id(int row, int dataCol) const { return ToLong(cell(row, dataCol)); }

void SheetLines::setCell(int row, int dataCol, const QString& text)
{
    if (dataCol > 0 && row > 0) {
        const int before = m_table.RowCount();
        m_table.SetTextArray(dataCol, row, text);
        // When the write leaves the table with more rows than before, every row from the first new
        // one is journalled, not just this row.
        if (row > before)
            changedFrom(before + 1);
        else
            changedRow(row);
    }
}

int SheetLines::findRow(const QString& text, int startRow, int dataCol) const
{
    return dataCol > 0 ? m_table.FindRow(text, startRow, dataCol) : 0;
}

int SheetLines::append()
{
    const int row = m_table.RowCount() + 1;
    // Writing an empty stock id one row past the end is what creates the new line.
    m_table.SetTextArray(SheetLines::StockIdColumn, row, QString());
    changedFrom(row);
    return row;
}

void SheetLines::insertRow(int row)
{
    m_table.InsertRow(row);
    changedFrom(row);
}

void SheetLines::deleteRow(int row)
{
    m_table.DeleteRow(row);
    changedFrom(row);
}

void SheetLines::clearRow(int row)
{
    // Rows before the last are blanked in place; the last row, or any row past it, is deleted
    // instead.
    if (row < m_table.RowCount()) {
        m_table.SetRowText(row, QString());
        changedRow(row);
    } else {
        m_table.DeleteRow(row);
        changedFrom(row);
    }
}

void SheetLines::clear()
{
    m_table.Clear();
    changedFrom(1);
}

void SheetLines::setText(const QString& text)
{
    m_table.SetText(text);
    changedFrom(1);
}

void SheetLines::replaceFrom(const TextTable& fetched, const QStringList& columnKeys)
{
    // (sheet column, fetched column), the sheet's last column first, so
    // that each line is made its full width at once.
    std::vector<std::pair<int, int>> target;
    target.reserve(size_t(columnKeys.size()));
    for (int c = 0; c < columnKeys.size(); ++c) {
        const QString& key = columnKeys.at(c);
        // A key of "id", in any case, maps to the stock id column. A key the layout lacks gives 0
        // and is skipped.
        const int to = key.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ? SheetLines::StockIdColumn : column(key);
        if (to > 0)
            target.emplace_back(to, c + 1);
    }
    // Sorting in descending order puts the highest sheet column first in each row, so the first
    // write widens the line once. The stock id column, being the lowest, ends up last.
    std::sort(target.begin(), target.end(), std::greater<>());
    changedFrom(1);
    // Because column 1 is the lowest possible target, it can only be at the back of the sorted
    // list.
    const bool fetchesId = !target.empty() && target.back().first == SheetLines::StockIdColumn;
    m_table.Clear();
    const int rows = fetched.RowCount();
    // Writing the last row first creates every line in one step instead of growing the table row
    // by row.
    if (rows > 0)
        m_table.SetTextArray(SheetLines::StockIdColumn, rows, QString()); // every line at once
    for (int row = 1; row <= rows; ++row) {
        for (const auto& [to, from] : target)
            m_table.SetTextArray(to, row, fetched.TextArray(from, row));
        if (!fetchesId)
            m_table.SetTextArray(SheetLines::StockIdColumn, row, QString());
    }
}

void SheetLines::completeUndefinedNames(const QString& undefinedText)
{
    const int rows = m_table.RowCount();
    for (int row = 1; row <= rows; ++row) {
        // ToAmount gives 0 for an empty cell as well as for "0", so both count as undefined.
        if (amount(row, m_col.location_id) == host::Amount()) {
            setCell(row, m_col.location_id, QStringLiteral("0"));
            setCell(row, m_col.location, undefinedText);
        }
        if (amount(row, m_col.storage_id) == host::Amount()) {
            setCell(row, m_col.storage_id, QStringLiteral("0"));
            setCell(row, m_col.storage, undefinedText);
        }
    }
}

void SheetLines::sortBy(int dataCol, int direction)
{
    m_table.ClearSortKeys();
    m_table.AddSortKey(dataCol, 0, direction);
    // The item number breaks ties in ascending order. This key is skipped when sorting on the item
    // number itself or when the layout has no ident column.
    if (m_col.ident > 0 && dataCol != m_col.ident)
        m_table.AddSortKey(m_col.ident, 0, 1);
    m_table.Sort();
    changedFrom(1);
}

host::Amount SheetLines::bookStock(int row, host::qf_lager::storageC& stock, bool historic,
                                   const QString& moment) const
{
    // For a past moment the library computes the stock from the line's stock id. Otherwise the
    // book stock is in minus out from the cells, with the reserved quantity left out.
    if (historic)
        return stock.GetCalculatedStorage(amount(row, SheetLines::StockIdColumn), moment);
    return amount(row, m_col.inn) - amount(row, m_col.out);
}

void SheetLines::setCountAndDiffer(int row, const QString& count, host::Amount book)
{
    setCell(row, m_col.count, count);
    // The difference is count minus book, so a count of 8 against a book stock of 10 gives -2.
    setCell(row, m_col.differ, count.isEmpty() ? QString() : (ToAmount(count) - book).toString());
    forgetFilledOut(row);
}

void SheetLines::fillOut(int row, host::Amount book)
{
    // Negative book stock is filled out as 0, which makes the difference positive: a book stock of
    // -3 gives a count of 0 and a difference of 3.
    const host::Amount count = std::max(book, host::Amount());
    setCell(row, m_col.count, count.toString());
    setCell(row, m_col.differ, (count - book).toString());
    setCell(row, filledOutColumn(), QStringLiteral("1"));
}

bool SheetLines::isFilledOut(int row) const { return cell(row, filledOutColumn()) == QLatin1String("1"); }

void SheetLines::forgetFilledOut(int row)
{
    // The mark is written only when present, so an unmarked line is not journalled for nothing.
    if (!cell(row, filledOutColumn()).isEmpty())
        setCell(row, filledOutColumn(), QString());
}

bool SheetLines::isCounted(int row) const { return !cell(row, m_col.count).trimmed().isEmpty() && !isFilledOut(row); }

QString SheetLines::positionKey(int row) const
{
    if (cell(row, m_col.ident).trimmed().isEmpty() || cell(row, m_col.storage_id).trimmed().isEmpty()
        || cell(row, m_col.location_id).trimmed().isEmpty())
        return QString();
    // The ids pass through amount, so "07" and "7" give the same key, matching findPosition's
    // numeric comparison.
    return cell(row, m_col.ident) + QChar(TextTable::DefaultColSeparator)
        + amount(row, m_col.storage_id).toString() + QChar(TextTable::DefaultColSeparator)
        + amount(row, m_col.location_id).toString();
}

int SheetLines::findPosition(int row) const
{
    const QString item = cell(row, m_col.ident);
    if (item.trimmed().isEmpty() || cell(row, m_col.storage_id).trimmed().isEmpty()
        || cell(row, m_col.location_id).trimmed().isEmpty())
        return 0;
    const host::Amount storageId = amount(row, m_col.storage_id);
    const host::Amount locationId = amount(row, m_col.location_id);
    // findRow restarts after each hit, so every line of the item is tried until one has the same
    // storage and location.
    for (int r = findRow(item, 1, m_col.ident); r > 0; r = findRow(item, r + 1, m_col.ident)) {
        if (r != row && amount(r, m_col.storage_id) == storageId
            && amount(r, m_col.location_id) == locationId)
            return r;
    }
    return 0;
}

void SheetLines::changedRow(int row)
{
    // Rows at or past the from-row mark are already covered by it, so only earlier rows enter the
    // set.
    if (row < m_changedFrom)
        m_changed.insert(row);
    if (m_onChange)
        m_onChange();
}

void SheetLines::changedFrom(int row)
{
    // The mark only moves down, and a row below 1 is taken as 1. The count flag stays set until
    // markWritten clears it.
    m_changedFrom = std::min(m_changedFrom, std::max(row, 1));
    m_countChanged = m_countChanged || RowCount() != m_writtenCount;
    if (m_onChange)
        m_onChange();
}

void SheetLines::journalInto(host::sheetstore::SheetChanges& changes) const
{
    const int rows = RowCount();
    changes.lineCount = rows;
    for (const int row : m_changed)
        if (row < m_changedFrom && row <= rows)
            changes.lines.emplace_back(row, m_table.RowText(row));
    for (int row = m_changedFrom; row <= rows; ++row)
        changes.lines.emplace_back(row, m_table.RowText(row));
}

void SheetLines::markWritten()
{
    m_changed.clear();
    // INT_MAX as the mark means no row onward is pending.
    m_changedFrom = INT_MAX;
    m_writtenCount = RowCount();
    m_countChanged = false;
}

} // namespace component
