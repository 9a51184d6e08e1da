#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace host::qf_lager {
class qf_lagerh;
}

namespace component {

class SheetContext;
class frmBuzy;
class PostingMarks;

// One save of the count sheet: every line with a difference becomes one
// adjustment record for the stock library, under the stock-count lock.
// Positions still to be created are created first; a count for today is
// compared with the books as they are at the moment of saving. A successful
// save empties the sheet; a failed one keeps every line, marked where its
// record was posted, so that saving again posts only the rest.
class CountSave {
public:
    static const QString Caption;
    // The first line of the message naming the zero-count lines left out.
    static const QString SkippedZeroCounts;

    explicit CountSave(SheetContext& sheet);
    ~CountSave();
    void Run();

private:
    // Records waiting to go to the stock library together.
    struct Batch {
        QList<int> rows;
        QStringList records;
        QSet<QString> positions;
    };

    // Posts the lines; how many records were posted before this save and in it.
    void p_PostLines(frmBuzy& progress, PostingMarks& marks, bool historic, int& postedBefore, int& postedNow);
    // Hands the batch to the stock library and marks the lines it posted;
    // a refusal ends the save with the library's text. How many were posted.
    int p_Post(Batch& batch, PostingMarks& marks, bool historic);
    // Before the first posting: settles what a cut-off save left and stores
    // the sheet with a pending mark on every line this save will post.
    void p_StoreWithMarks(PostingMarks& marks, bool historic);
    bool p_WillPost(int row, bool historic) const;
    qint32 p_ExistingPosition(int row);
    void p_CreatePosition(int row);
    // The books of the positions of lines first to last, read together.
    void p_ReadFiguresOfBatch(int first, int last);
    void p_ReadTodaysFigures(int row);
    QString p_Record(int row, bool historic) const;
    // Deletes the locations created from this sheet that none of its lines uses.
    void p_DeleteUnusedLocations();
    void p_Failed(const std::exception& error, PostingMarks& marks);
    // A zero count's 0 must not overwrite a count that another workstation
    // posted after the zero count read the position: such a line is left
    // out, and the user is told which.
    void p_ReadCountsSinceZeroCount();
    bool p_CountedSinceZeroCount(int row) const;
    void p_TellSkippedZeroCounts();

    SheetContext& m_sheet;
    std::unique_ptr<host::qf_lager::qf_lagerh> m_lagerh;
    bool m_marked = false;
    QHash<qint32, std::pair<QString, QString>> m_figures; // inn and ut by stock position, this batch
    QHash<qint32, qint64> m_lastCountLine; // by stock position, since the oldest zero count
    QStringList m_skipped;
};

} // namespace component
