#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace component {

class Grid;

// Colours travel as the host writes them: red + 256 * green + 65536 * blue.
constexpr int rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
constexpr int DefaultColor = -1;

// Cell styles a form gives in FetchLayout.
enum CellStyle { StylePlain = 0, StyleButton = 1, StyleCheck = 2, StyleLookup = 3 };

// How a form wants one cell drawn; everything left as is keeps the grid's default.
struct CellLook {
    int style = StylePlain;
    int foreColor = DefaultColor;
    int backColor = DefaultColor;
    bool bold = false;
};

enum GridKey { KeyEnter = 13, KeyEscape = 27 };

// The events of a grid, implemented by the form that owns it. Columns are
// display columns from 1; rows from 1, row 0 is the header row. Every event
// names the grid that raised it, for forms with more than one grid.
class GridEvents {
public:
    virtual ~GridEvents() = default;

    // The text shown in a cell. Asked for each visible cell whenever it is drawn.
    virtual QString Fetch(Grid& grid, int col, int row) = 0;
    virtual void FetchLayout(Grid& grid, int col, int row, CellLook& look) {}
    // Before an edit opens (typing, F2, space on a check box, EditCell).
    virtual void StartEdit(Grid& grid, int col, int row, bool& cancel) {}
    // An edit was finished; the form may change the text or refuse it.
    virtual void CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel) {}
    // An accepted edit's value; for a check box "True" or "False".
    virtual void ValueChanged(Grid& grid, int col, int row, const QString& text) {}
    // The button of a style 1 cell.
    virtual void ButtonClick(Grid& grid, int col, int row, const QString& text) {}
    // Enter (13) or Escape (27); after an edit closed by Enter as well.
    virtual void JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled) {}
    // A click on a cell, or on a column header (row 0).
    virtual void Click(Grid& grid, int col, int row) {}
    virtual void DblClick(Grid& grid, int col, int row) {}
    // The current cell moved.
    virtual void SelChange(Grid& grid, int col, int row) {}
    // F4 in a cell.
    virtual void LookupKey(Grid& grid, int col, int row) {}
};

// The grid control as the forms use it. It holds no cell data: every text and
// look comes from the form's events when a cell is drawn. The platform (the
// Qt view, or the headless grid of the tests) implements the few operations
// that need a real control and drives the user's actions through the
// user...() routines, so both behave alike.
class Grid {
public:
    explicit Grid(GridEvents& events) : m_events(events) {}
    virtual ~Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    GridEvents& events() const { return m_events; }

    int Cols() const { return m_cols; }
    void setCols(int cols);
    int Rows() const { return m_rows; }
    void setRows(int rows);

    // The data column a display column is bound to (1-based); 0 when unset.
    int ColData(int col) const;
    void setColData(int col, int dataCol);

    // Comma lists, each entry for one display column; a final comma is allowed.
    // Widths are shares of the grid's width; alignments 0 left, 1 and 3 right,
    // 2 centred. An empty title hides the header.
    QString Title() const { return m_title; }
    void setTitle(const QString& title);
    QString ColWidths() const { return m_colWidths; }
    void setColWidths(const QString& widths);
    QString ColAligns() const { return m_colAligns; }
    void setColAligns(const QString& aligns);
    QString columnTitle(int col) const;
    int columnAlign(int col) const;
    // The kind of each column's cells, as a comma list: "2" a check box,
    // anything else ("1") plain text; "2,1,1" is a check column and two text
    // columns. It is the cells' style before the form's FetchLayout, which
    // may still change it cell by cell.
    QString ColSetting() const { return m_colSetting; }
    void setColSetting(const QString& setting) { m_colSetting = setting; }
    // Shares of each display column, summing to 1 (equal without widths).
    std::vector<double> columnShares() const;

    // The display column the lines are sorted by (0: none), shown with an
    // arrow in its header.
    int SortCol() const { return m_sortCol; }
    bool SortAscending() const { return m_sortAscending; }
    void setSortIndicator(int col, bool ascending);

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The current cell; moving it raises SelChange.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row) { setCurrentCell(m_col, row); }
    void setCol(int col) { setCurrentCell(col, m_row); }
    void setCurrentCell(int col, int row);

    // Draw every visible cell again / one row again.
    virtual void Refresh() = 0;
    virtual void RedrawRow(int row) = 0;
    // Closes an open cell edit, dropping what was typed (no CheckEdit).
    virtual void EndEdit() = 0;
    // Opens an edit of the cell, when StartEdit allows it; its text is
    // selected, so typing replaces it.
    virtual void EditCell(int col, int row) = 0;
    // The cell's rectangle on the screen, in pixels.
    virtual QRect CellRect(int col, int row) const = 0;
    // Prints every row with the title above them.
    virtual void Print(const QString& title, const QString& subtitle) = 0;

    // A check box cell's state from its text: "true" or a non-zero number.
    static bool isChecked(const QString& text);

    // --- The user's actions, raised by the platform control ---
    bool userStartEdit(int col, int row);
    // An edit finished with the text; true when the form took it.
    bool userCommitEdit(int col, int row, const QString& text);
    // Enter or Escape on the current cell; an unhandled Enter moves right,
    // from the last column to the first column of the next row.
    void userKey(int keyCode);
    void userClick(int col, int row);
    void userDblClick(int col, int row);
    void userButton(int col, int row);
    void userLookup(int col, int row);
    // Space on a check box cell.
    void userToggleCheck(int col, int row);
    QString cellText(int col, int row) { return m_events.Fetch(*this, col, row); }
    CellLook cellLook(int col, int row);

protected:
    // The platform follows each change of shape.
    virtual void rowsChanged(int oldRows, int newRows) = 0;
    virtual void colsChanged() = 0;
    virtual void headerChanged() = 0;
    virtual void currentChanged(int oldCol, int oldRow) = 0;

private:
    GridEvents& m_events;
    int m_cols = 1;
    int m_rows = 1;
    std::vector<int> m_colData = std::vector<int>(1, 0);
    QString m_title;
    QString m_colWidths;
    QString m_colAligns;
    QString m_colSetting;
    QString m_tag;
    int m_sortCol = 0;
    bool m_sortAscending = true;
    int m_row = 1;
    int m_col = 1;
    bool m_inCommit = false;
};

} // namespace component
