#pragma once
#include "component/sheet/SheetLines.h"

#include <QString>
#include <functional>

namespace host {
class Session;
}

namespace component {

// What the save knows of each line's adjustment record, kept in a column of
// the sheet table beyond the layout's keys so that it travels with the
// stored copy of the sheet:
//   "=<position>;<count>"  the record of that stock position and count was
//                          posted: saving the line again posts nothing, until
//                          its position or count is changed;
//   "~<point>;<count>"     a save was about to post the record; point is the
//                          last movement line of the company before that save.
// A save that is cut off (killed) leaves its pending marks in the stored
// copy; the next save settles them from the count lines the company got
// after the point, so no line is posted twice and none is lost.
class PostingMarks {
public:
    PostingMarks(SheetLines& sheet, int column) : m_sheet(sheet), m_column(column) {}

    bool IsPosted(int row, const QString& position, const QString& count) const;
    void SetPosted(int row, const QString& position, const QString& count);
    void SetPending(int row, qint64 point, const QString& count);
    bool HasPending() const;
    // Drops every pending mark (the save knows exactly what it posted).
    void ClearPending();

    // Settles pending marks: a line whose stock position got a count line of
    // the line's count after the point had its record posted (each such
    // count line settles one line, in sheet order). positionOf gives a line's stock position (0 for none);
    // a settled line gets its position in data column 1.
    void Settle(host::Session& us, const std::function<qint32(int row)>& positionOf);

    // The point of a save that starts now: the company's last movement line.
    static qint64 JournalPoint(host::Session& us);

private:
    QString mark(int row) const { return m_sheet.cell(row, m_column); }

    SheetLines& m_sheet;
    int m_column;
};

} // namespace component
