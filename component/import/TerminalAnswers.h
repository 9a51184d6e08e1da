#pragma once
#include "component/common/Ui.h"

#include <QtGlobal>
#include <functional>

namespace component {

class SheetContext;

// How the hand-terminal import gets its two answers from the user. The
// window asks through a message box and frmSelectStorage; a command
// without windows answers from its options.
struct TerminalAnswers {
    // Counts repeated at one place: Yes merges them, No keeps the last one,
    // Cancel imports nothing.
    std::function<MsgAnswer(SheetContext&)> duplicates;
    // The storage of every count when the terminal names neither a storage
    // nor a location; 0 for none.
    std::function<qint32(SheetContext&)> storage;

    // The window's questions.
    static TerminalAnswers askUser();
};

// The question about repeated counts, as the sheet asks it.
MsgAnswer AskDuplicateCounts(SheetContext& sheet);

} // namespace component
