// The routines of the window that name a command working on the lines as a
// whole: each hands it to the feature's own class.
#include "component/sheet/frmCount.h"

#include "component/filter/FetchByFilter.h"
#include "component/import/CountFileImport.h"
#include "component/import/HandTerminalImport.h"
#include "component/import/ImportEnd.h"
#include "component/import/ItemPositions.h"
#include "component/import/TerminalAnswers.h"
#include "component/output/SheetExport.h"
#include "component/output/cExcel.h"
#include "component/save/SheetLock.h"
#include "component/zerocount/ZeroCountRun.h"

namespace component {

// The lock calls hand over to m_Lock, which holds the window's lock state between calls.
void frmCount::setLockWaitLimit(qint64 ms) { m_Lock->setWaitLimit(ms); }
void frmCount::p_InitSystemLock() { m_Lock->init(); }
CountLock frmCount::p_CountLock() { return m_Lock->countLock(); }
std::unique_ptr<CountLockHold> frmCount::p_HoldCountLock(const QString& description, const QString& routine)
{
    return m_Lock->hold(description, routine);
}
// The progress window, description and caption are passed on unchanged for m_Lock to use while it
// checks for a pause.
void frmCount::p_CheckLockPause(int line, frmBuzy& progress, const QString& description, const QString& caption,
                                int firstLine)
{
    m_Lock->checkPause(line, progress, description, caption, firstLine);
}

// m_Export runs the export; the PleaseExport event fills each worksheet it asks for.
void frmCount::p_ExcelExport() { m_Export->run(); }
cExcel& frmCount::p_NewExcelExport(const QString& path) { return m_Export->newExport(path); }
void frmCount::m_excelExport_PleaseExport(Worksheet& w) { m_Export->fill(w); }

// The version without a parameter asks the user through AskFilterChoice; the version taking a
// dialog lets the caller supply how the choice is obtained.
FilterOutcome frmCount::p_FilterCommand() { return p_FilterCommand(AskFilterChoice); }
// A new FetchByFilter is built on the window for each call, so nothing is carried between calls
// except through the window itself.
FilterOutcome frmCount::p_FilterCommand(const FilterDialog& askUser) { return FetchByFilter(*this).command(askUser); }
bool frmCount::p_FetchByFilter(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                               const QString& groupList, qint16 showOption, bool oldArticles)
{
    return FetchByFilter(*this).fetch(storageId, fromLocation, toLocation, groupList, showOption, oldArticles);
}
void frmCount::p_FillOutCounts() { FetchByFilter(*this).fillOutCounts(); }

// The zero count follows the same pattern: by default it asks through AskZeroCountChoice, and
// ZeroCountRun is built new for each call.
void frmCount::p_nulltelling() { p_nulltelling(AskZeroCountChoice); }
void frmCount::p_nulltelling(const ZeroCountDialog& askUser) { ZeroCountRun(*this).run(askUser); }
ZeroCountStatement frmCount::p_ZeroCountStatement(const ZeroCountChoice& choice)
{
    return ZeroCountRun(*this).statement(choice);
}
ZeroCountData frmCount::p_BuildZeroCountData(const ZeroCountChoice& choice) { return ZeroCountRun(*this).data(choice); }

// Reading a count file and importing from a given FileReader are kept apart, so an import can run
// on any reader.
void frmCount::p_ReadCountFile() { CountFileImport(*this).readCountFile(); }
ImportOutcome frmCount::p_ImportCountFile(FileReader& reader) { return CountFileImport(*this).import(reader); }
void frmCount::p_ShowImportOutcome(const ImportOutcome& outcome) { ShowImportOutcome(*this, outcome); }
QString frmCount::GetArticlesInStorage(const QString& item, qint32 storageId)
{
    return ArticlesInStorage(*this, item, storageId);
}
// The chosen location's id comes back through locationId.
QString frmCount::p_SelectHTLocation(const QString& item, qint32 storageId, QString& locationId)
{
    return FirstLocationOfItem(*this, item, storageId, locationId);
}

// The terminal import asks for its answers unless they are passed in.
ImportOutcome frmCount::p_HandTerminal() { return p_HandTerminal(TerminalAnswers::askUser()); }
ImportOutcome frmCount::p_HandTerminal(const TerminalAnswers& answers) { return HandTerminalImport(*this).run(answers); }
void frmCount::p_HandTerminalSettings() { HandTerminalImport(*this).settings(); }
void frmCount::p_HandTerminalDate() { HandTerminalImport(*this).askSessionStart(); }
// The ask callback decides what happens to duplicates found among the received counts.
bool frmCount::p_CheckDuplicates(TextTable& received, qint32 chosenStorage,
                                 const std::function<MsgAnswer(SheetContext&)>& ask)
{
    return CheckDuplicateCounts(*this, received, chosenStorage, ask);
}
// These return storage ids for terminal imports and for a user's default storage.
qint32 frmCount::p_ChooseTerminalStorage() { return ChooseTerminalStorage(*this); }
qint32 frmCount::GetUserDefaultStorage(qint32 userId) { return UserDefaultStorage(*this, userId); }

} // namespace component
