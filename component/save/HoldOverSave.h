#pragma once
#include "component/save/SaveReview.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace component {

class SheetContext;
class SheetLines;

// A save that posts every line but those held back for a recount: the
// lines whose difference goes past the tolerance (when the user holds them
// over) and the lines marked for recount that nobody counted again yet.
// They stay in the sheet, and in its stored copy, their counts cleared,
// each marked for recount.
class HoldOverSave {
public:
    using SaveRun = std::function<void(SheetContext&)>;

    // overTolerance: the review's lines to hold over, none to post them.
    // save: how the sheet is saved (the window's save, or the console's
    // that stops at Ctrl-C).
    HoldOverSave(SheetContext& sheet, const std::vector<ReviewLine>& overTolerance, SaveRun save);
    // How many lines were held back.
    int Run();

    // The data column after the filled-out mark: "1" on a line held back for a recount.
    static int RecountColumn(const SheetLines& lines);
    static bool IsMarkedForRecount(const SheetLines& lines, int row);
    // Lines there are, and each of them waits for its recount.
    static bool HoldsOnlyRecounts(const SheetLines& lines);

private:
    void p_MarkForRecount();
    void p_PutBack();

    SheetContext& m_sheet;
    std::vector<int> m_rows;
    std::vector<QStringList> m_held;
    SaveRun m_save;
};

} // namespace component
