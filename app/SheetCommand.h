#pragma once
#include "app/Commands.h"

namespace component {
class frmCount;
struct ImportOutcome;
}

namespace app {

// What the sheet's bulk commands (import, terminal, fetch) have in common.

// Their exit codes.
constexpr int AllTaken = 0;
constexpr int NotTaken = 1; // rows rejected, or the save failed
constexpr int BadUsage = 2;

QCommandLineOption doubleCountOption(); // --double-count VALG
QCommandLineOption saveOption(); // --save
QCommandLineOption dateOption(); // --date DATO
QCommandLineOption endOfDayOption(); // --end-of-day

// --double-count as given: merge, new, old, or empty when not given.
QString doubleCountChoice(const Arguments& args);

// Prints an import's rejected rows, its summary and its log file; AllTaken
// when every row was taken, else NotTaken.
int printImportOutcome(const component::ImportOutcome& outcome);

// "Telletidspunkt: ..." : the count moment the command worked at.
void printCountMoment(component::frmCount& sheet);

// The sheet's lines stored for the window or, when asked, saved; the lines
// the save did not take stay stored for the window or savesheet. Answers
// `taken`, or NotTaken when the save failed.
int storeOrSave(component::frmCount& sheet, bool save, int taken);

} // namespace app
