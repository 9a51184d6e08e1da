#pragma once
#include "host/text/Array2D.h"

#include <QString>
#include <vector>

namespace host::text {

// The host text library's table of texts: rows and columns from 1, loaded
// from and saved to one text with a column and a row separator (by default
// characters 6 and 7, the layout text format). Reads outside the extent give
// an empty text; writes outside it grow the table.
class TextTable {
public:
    static constexpr int DefaultColSeparator = 6;
    static constexpr int DefaultRowSeparator = 7;

    TextTable() = default;
    explicit TextTable(const QString& text) { SetText(text); }

    QString TextArray(int col, int row) const;
    void SetTextArray(int col, int row, const QString& text);

    void InsertRow(int row);
    void DeleteRow(int row);
    void Clear();

    // 0 when no cell from the start on equals the text (whole-text, exact case).
    int FindColumn(const QString& text, int startCol, int row) const;
    int FindRow(const QString& text, int startRow, int col) const;

    QString Contents() const { return Text(); }
    void SetContents(const QString& text) { SetText(text); }
    // Row 0 of the array (the field names) becomes row 1.
    void SetContents(const Array2D& array);

    int RowCount() const { return int(m_rows.size()); }
    int ColCount() const { return m_cols; }

    QString Text() const;
    void SetText(const QString& text);
    QString RowText(int row) const;
    void SetRowText(int row, const QString& text);

    int ColSeparator() const { return m_colSep; }
    void SetColSeparator(int code) { m_colSep = code; }
    int RowSeparator() const { return m_rowSep; }
    void SetRowSeparator(int code) { m_rowSep = code; }

    // kind 0 compares as text (Norwegian collation, case-insensitive), 1 as
    // numbers; direction 1 ascending, 0 descending. Equal rows keep their order.
    void AddSortKey(int col, int kind, int direction);
    void Sort();
    void ClearSortKeys() { m_sortKeys.clear(); }

private:
    struct SortKey {
        int col;
        int kind;
        bool ascending;
    };
    using Row = std::vector<QString>;

    static Row splitRow(QStringView text, QChar sep);
    void appendRowText(QString& out, const Row& row) const;
    void growTo(int rows);

    // Rows may be shorter than m_cols; missing cells read empty.
    std::vector<Row> m_rows;
    int m_cols = 0;
    int m_colSep = DefaultColSeparator;
    int m_rowSep = DefaultRowSeparator;
    std::vector<SortKey> m_sortKeys;
};

} // namespace host::text
