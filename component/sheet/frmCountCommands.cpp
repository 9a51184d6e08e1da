/*
 * Runs the count sheet's menu and toolbar commands, and adds, inserts, removes and prints its
 * lines. p_ExecuteCommand first takes a date still typed in txtDate. It then finds the command
 * key, from the control or else from the command layout by the control's id, and runs the matching
 * entry of the Commands table. After it, the sheet is refreshed when that entry asks for it.
 * Inserting and removing change both m_Lines and the grid's row count, while adding only grows the
 * grid. Removing a line that holds a count asks the user first, and printing hands a chosen count
 * list to a report object made by the host.
 */
#include "component/sheet/frmCount.h"

#include "component/common/Help.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/floor/FloorWindow.h"
#include "component/import/ImportLog.h"
#include "component/output/BlindCount.h"
#include "component/output/CountList.h"
#include "component/save/ReviewedSave.h"
#include "host/core/Error.h"
#include "host/report/qelreport.h"
#include "host/session/Session.h"

namespace component {

namespace {

using Action = void (*)(frmCount&, const host::ui::CommandControl&);

// One row of the dispatch table: the key a resolved command is compared with, the action to run,
// and whether the sheet is refreshed after it.
struct Command {
    const char* key;
    Action action;
    bool refresh; // p_RefreshSheet after the action
};

// A line is removed with one key: a counted one goes only when the user says so.
bool removalConfirmed(frmCount& s, int row)
{
    // Rows outside 1..RowCount, and rows whose count cell is blank after trimming, need no
    // question and count as confirmed; e.g. row 0 returns true at once.
    if (row <= 0 || row > s.lines().RowCount() || s.lines().cell(row, s.lines().col().count).trimmed().isEmpty())
        return true;
    // Only a Yes answer confirms; any other answer keeps the line.
    return s.ui().MsgBox(QStringLiteral("Linjen har en telling. Vil du fjerne den?"), MsgButtons::YesNo,
                         MsgIcon::Question, GetMessage(QStringLiteral("form_caption"), s.messages()))
           == MsgAnswer::Yes;
}

// The commands of the sheet.
const Command Commands[] = {
    {"clean",
     [](frmCount& s, const host::ui::CommandControl&) {
         // Clears the sheet and its stored copy and turns fill-in-count off; the table flag then
         // refreshes the sheet.
         s.p_Clean();
         s.p_ClearStoredSheet();
         s.setFillInCount(false);
     },
     true},
    {"save",
     [](frmCount& s, const host::ui::CommandControl&) {
         // Only a dirty sheet goes through the review save; a clean one just gets the "nothing"
         // message, and the sheet is refreshed either way.
         if (s.isDirty()) {
             SaveAfterReview(s);
             s.setFillInCount(false);
         } else {
             s.ui().MsgBox(GetMessage(QStringLiteral("nothing"), s.messages()), MsgButtons::OK, MsgIcon::Information,
                           GetMessage(QStringLiteral("form_caption"), s.messages()));
         }
     },
     true},
    {"exit", [](frmCount& s, const host::ui::CommandControl&) { s.QueryClose(); }, false},
    {"filter", [](frmCount& s, const host::ui::CommandControl&) { s.p_FilterCommand(); }, true},
    {"read", [](frmCount& s, const host::ui::CommandControl&) { s.p_ReadCountFile(); }, false},
    {"handterminal", [](frmCount& s, const host::ui::CommandControl&) { s.p_ShowImportOutcome(s.p_HandTerminal()); }, false},
    {"handterminal_settings", [](frmCount& s, const host::ui::CommandControl&) { s.p_HandTerminalSettings(); }, false},
    {"handterminal_dato", [](frmCount& s, const host::ui::CommandControl&) { s.p_HandTerminalDate(); }, false},
    {"mobiltelling", [](frmCount& s, const host::ui::CommandControl&) { floor::openFloorWindow(s); }, false},
    {"print", [](frmCount& s, const host::ui::CommandControl&) { s.p_Print(); }, false},
    {"printgrid",
     [](frmCount& s, const host::ui::CommandControl&) { s.lcReg().Print(QStringLiteral("Telleliste"), QString()); },
     false},
    {"insert", [](frmCount& s, const host::ui::CommandControl&) { s.p_AddLine(); }, false},
    {"remove",
     [](frmCount& s, const host::ui::CommandControl&) {
         // Asks about the grid's current row, and p_RemoveCurrentLine then reads that same row
         // again.
         if (removalConfirmed(s, s.lcReg().Row()))
             s.p_RemoveCurrentLine();
     },
     false},
    {"rediger_insert", [](frmCount& s, const host::ui::CommandControl&) { s.p_InsertLine(s.lcReg().Row()); }, false},
    {"rediger_remove",
     [](frmCount& s, const host::ui::CommandControl&) {
         if (removalConfirmed(s, s.lcReg().Row()))
             s.p_RemoveLine(s.lcReg().Row());
     },
     false},
    {"sort", [](frmCount&, const host::ui::CommandControl&) {}, false},
    {"help",
     [](frmCount& s, const host::ui::CommandControl& control) {
         // The help row is the control's id when positive, else the row whose "identifikator"
         // column holds "help"; that row's helpfile value is what is shown.
         const int keyCol = s.commandLayout().FindColumn(QStringLiteral("identifikator"), 1, 1);
         const int row = control.id > 0 ? control.id : s.commandLayout().FindRow(QStringLiteral("help"), 2, keyCol);
         ShowHelp(GetColumnValue(QStringLiteral("helpfile"), row, s.commandLayout()), s.us(), s.hWnd());
     },
     false},
    {"export", [](frmCount& s, const host::ui::CommandControl&) { s.p_ExcelExport(); }, false},
    {"nulltelling",
     [](frmCount& s, const host::ui::CommandControl&) { s.p_nulltelling(); },
     true},
    {"double_use_dlg", [](frmCount& s, const host::ui::CommandControl&) { s.p_SetDoubleCountHandling(QString()); }, false},
    {"double_use_new",
     [](frmCount& s, const host::ui::CommandControl&) { s.p_SetDoubleCountHandling(QStringLiteral("new")); }, false},
    {"double_use_old",
     [](frmCount& s, const host::ui::CommandControl&) { s.p_SetDoubleCountHandling(QStringLiteral("old")); }, false},
    {"double_use_merge",
     [](frmCount& s, const host::ui::CommandControl&) { s.p_SetDoubleCountHandling(QStringLiteral("merge")); }, false},
    {"blind", [](frmCount& s, const host::ui::CommandControl&) { ToggleBlind(s); }, false},
    {"tolerance", [](frmCount& s, const host::ui::CommandControl&) { AskTolerance(s); }, false},
    {"import_in_base_unit",
     [](frmCount& s, const host::ui::CommandControl&) { s.p_SetIsImportCountInBaseAmount(!s.isCountInBaseAmount()); },
     false},
};

} // namespace

void frmCount::p_ExecuteCommand(const host::ui::CommandControl& control)
{
    try {
        // A date still being typed is taken first, as when the focus leaves it.
        if (txtDate.Text() != m_CountMoment.section(QLatin1Char(' '), 0, 0))
            txtDate_LostFocus();

        // An empty key is taken from the command layout's "identifikator" column at the row given
        // by the control's id.
        QString key = control.key;
        if (key.isEmpty())
            key = GetColumnValue(QStringLiteral("identifikator"), control.id, m_CommandLayout);
        // The first matching entry runs and returns; a key with no entry does nothing and nothing
        // is refreshed.
        for (const Command& command : Commands) {
            if (key != QLatin1String(command.key))
                continue;
            command.action(*this, control);
            // The refresh only follows an action that returned normally; a thrown error skips it
            // and lands in the catch below.
            if (command.refresh)
                p_RefreshSheet();
            return;
        }
    } catch (const std::exception& e) {
        // What escapes a command must not take the window down, nor pass unseen.
        p_LogError(QStringLiteral("frmCount.p_ExecuteCommand"), e);
        p_ShowError(QStringLiteral("p_ExecuteCommand"), host::describe(e), false);
    }
}

void frmCount::p_AddLine()
{
    // Only the grid grows here; m_Lines is not touched and the line count is not shown again.
    lcReg().setRows(lcReg().Rows() + 1);
    lcReg().Refresh();
}

void frmCount::p_InsertLine(int row)
{
    // The data row goes in at the given position first, then the grid grows by one and is
    // refreshed.
    m_Lines.insertRow(row);
    lcReg().setRows(lcReg().Rows() + 1);
    lcReg().Refresh();
    p_ShowLineCount();
}

void frmCount::p_RemoveCurrentLine() { p_RemoveLine(lcReg().Row()); }

void frmCount::p_RemoveLine(int row)
{
    // At least one grid row is always kept, and row 0 or below is ignored; e.g. with Rows() at 1
    // nothing is removed.
    if (lcReg().Rows() < 2 || row <= 0)
        return;
    m_Lines.deleteRow(row);
    lcReg().setRows(lcReg().Rows() - 1);
    lcReg().Refresh();
    p_ShowLineCount();
}

void frmCount::p_Print() { p_Print(AskCountListChoice); }

void frmCount::p_Print(const CountListDialog& ask)
{
    std::unique_ptr<host::HostObject> engine;
    try {
        // A host that cannot create the report object ends printing quietly.
        engine = m_us->createObject(QString::fromLatin1(host::report::qelreport::ProgId));
    } catch (const std::exception&) {
        return; // no report engine at this host
    }
    // Anything that is not a qelreport also ends printing without a message.
    auto* report = dynamic_cast<host::report::qelreport*>(engine.get());
    if (!report)
        return;
    // An empty result from the count list choice ends printing before anything is handed to the
    // report.
    std::optional<host::report::CountList> list = ChosenCountList(*this, ask);
    if (!list)
        return;
    report->countList = std::move(list);
    // Ownership moves to m_Report, so the report object stays alive after this method returns
    // while report still points into it.
    m_Report = std::move(engine);
    report->batch = false;
    report->Preview_format = QString();
    report->RunReport(host::report::qelreport::CountListDefinition, true, true);
}

} // namespace component
