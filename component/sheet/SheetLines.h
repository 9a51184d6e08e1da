#pragma once
#include "host/core/Amount.h"
#include "host/text/TextTable.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <set>

namespace host::qf_lager {
class storageC;
}
namespace host::sheetstore {
struct SheetChanges;
}

namespace component {

using host::text::TextTable;

// The count sheet's lines: one row per item, storage and location, columns
// addressed by the keys of the sheet's list layout. Typing, the imports, the
// fetch by filter, the zero count, the save and the export all go through
// this one owner; the grid shows it row for row.
class SheetLines {
public:
    // Data column numbers of the keys: the key's row in the list layout, 0
    // when the layout lacks it (its cells then read as empty).
    struct Columns {
        int ident = 0, itemname = 0, storage_id = 0, storage = 0, location_id = 0, location = 0;
        int inn = 0, out = 0, reserved = 0, amount = 0, count = 0, differ = 0;
        int UnitConversionFactor = 0, unit = 0, baseUnit = 0;
    };
    // Data column 1 belongs to no key: the stock position id, -1 while the
    // position is still to be created.
    static constexpr int StockIdColumn = 1;
    // Rows of the grid and the table are 16-bit: a sheet holds at most this many lines.
    static constexpr int MaxLines = 32000;

    // Takes the column keys from the list layout (row 1 its field names).
    void setLayout(const TextTable& listLayout);
    const Columns& col() const { return m_col; }
    // The data column of a key, 0 when the layout lacks it.
    int column(const QString& key) const;
    // The key (layout "name") of a data column; empty for column 1 and beyond the keys.
    QString keyOf(int dataCol) const;
    // The first data column after the layout's keys (kept by the save).
    int firstSpareColumn() const { return m_layout.RowCount() + 1; }
    // What the save posted of each line.
    int saveMarkColumn() const { return firstSpareColumn(); }
    // The company's last movement line when a zero count read the line.
    int zeroCountMarkColumn() const { return firstSpareColumn() + 1; }
    // After the save's and the zero count's marks: "1" on a filled-out line.
    int filledOutColumn() const { return zeroCountMarkColumn() + 1; }

    int RowCount() const { return m_table.RowCount(); }
    bool isEmpty() const { return m_table.RowCount() == 0; }
    QString cell(int row, int dataCol) const;
    // A quantity in base units as a quantity of a unit of that many base
    // units (none: the base unit), rounded to 2 decimals as it is shown.
    static host::Amount inUnit(host::Amount base, host::Amount factor);
    // A cell read as a quantity or as an id (ToAmount, ToLong: 0 when no number).
    host::Amount amount(int row, int dataCol) const;
    qint32 id(int row, int dataCol) const;
    // A write to column 0 (a key the layout lacks) or row 0 is dropped.
    void setCell(int row, int dataCol, const QString& text);

    // The first row from startRow whose cell in dataCol is the text; 0 for none.
    int findRow(const QString& text, int startRow, int dataCol) const;

    // Appends an empty line; its row number.
    int append();
    void insertRow(int row);
    void deleteRow(int row);
    // Empties a line; the last line goes away instead.
    void clearRow(int row);
    void clear();
    // Every line replaced by the rows of a fetched table whose columns are
    // named by keys (or "id" for the stock position id); a column whose key
    // this layout lacks is dropped.
    void replaceFrom(const TextTable& fetched, const QStringList& columnKeys);

    // Lines without a storage or location (id 0 or empty) get id "0" and the
    // undefined text as its name.
    void completeUndefinedNames(const QString& undefinedText);

    // The table as text (the stored copy of the sheet) and back.
    QString text() const { return m_table.Text(); }
    void setText(const QString& text);

    // Sorts the lines on a data column (1 ascending, 0 descending); lines
    // of equal value keep the item number's order.
    void sortBy(int dataCol, int direction);

    // Book stock of a line at the count moment: the stock library's figure
    // for a past moment, else in less out.
    host::Amount bookStock(int row, host::qf_lager::storageC& stock, bool historic, const QString& moment) const;
    // Count and difference written together; an empty count clears both.
    // A count given this way is a count, no longer a filled-out one.
    void setCountAndDiffer(int row, const QString& count, host::Amount book);

    // A filled-out line holds its book stock as its count (0 for stock below
    // 0) until someone counts it: nobody gave that count, so it follows the
    // book stock of whatever moment or position the line gets.
    void fillOut(int row, host::Amount book);
    bool isFilledOut(int row) const;
    void forgetFilledOut(int row);
    // A count that somebody gave (typed, read, resolved): neither empty nor filled out.
    bool isCounted(int row) const;

    // The first line other than row of that item, storage and location (ids
    // compared as numbers); 0 for none, and for a line without all three.
    int findPosition(int row) const;
    // The line's item, storage and location as one text, ids as numbers:
    // equal for the lines findPosition pairs.
    QString positionKey(int row) const;

    // The journal: which lines changed since the stored copy was last
    // written, so that a typed count costs one line, not the sheet.
    // The listener hears of every change.
    void setChangeListener(std::function<void()> listener) { m_onChange = std::move(listener); }
    bool hasChanges() const { return m_changedFrom <= RowCount() || !m_changed.empty() || m_countChanged; }
    // The changed lines' texts and the number of lines (the count moment is the caller's).
    void journalInto(host::sheetstore::SheetChanges& changes) const;
    // Everything up to now is in the stored copy.
    void markWritten();
    // The stored copy is another's: every line is to be written.
    void markAllChanged() { changedFrom(1); }

private:
    // Rows changed one by one, and every row from a row on (lines moved).
    void changedRow(int row);
    void changedFrom(int row);

    TextTable m_table;
    Columns m_col;
    TextTable m_layout;
    std::function<void()> m_onChange;
    std::set<int> m_changed;
    int m_changedFrom = INT_MAX;
    // The number of lines as last written: fewer lines is a change too.
    int m_writtenCount = 0;
    bool m_countChanged = false;
};

} // namespace component
