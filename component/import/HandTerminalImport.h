#pragma once
#include "component/common/Ui.h"
#include "component/import/ImportLog.h"
#include "host/text/TextTable.h"

#include <functional>

namespace component {

class SheetContext;
struct TerminalAnswers;

// The hand-terminal import: the counts the terminal left in its folder
// added as lines, repeated counts merged or reduced to the last first, the
// files archived when taken; and the terminal's two settings commands.
class HandTerminalImport {
public:
    explicit HandTerminalImport(SheetContext& sheet) : m_sheet(sheet) {}

    // The command "handterminal" (answers: how the user is asked). What was
    // taken, as for a count file.
    ImportOutcome run(const TerminalAnswers& answers);
    // The commands "handterminal_settings" and "handterminal_dato".
    void settings();
    void askSessionStart();

private:
    SheetContext& m_sheet;
};

// Counts of one item at one place merged (Yes) or reduced to the last
// (No); false when the import must not go on (Cancel, an error).
bool CheckDuplicateCounts(SheetContext& sheet, host::text::TextTable& received, qint32 chosenStorage,
                          const std::function<MsgAnswer(SheetContext&)>& ask);
// The storage of every count when the terminal names none: the user's
// default, or the one chosen in frmSelectStorage; 0 for none.
qint32 ChooseTerminalStorage(SheetContext& sheet);
// The user's default storage (0: the current user); 0 when none.
qint32 UserDefaultStorage(SheetContext& sheet, qint32 userId);

} // namespace component
