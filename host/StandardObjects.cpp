/*
 * Fills a session's object registry with factories for the host's standard libraries, each keyed
 * by its programmatic name. The hand terminal, error log and file reader register themselves
 * through their own functions.
 */
#include "host/StandardObjects.h"

#include "host/filereader/QelFileReader.h"
#include "host/log/ErrorLog.h"
#include "host/session/Session.h"
#include "host/sheetstore/SheetStore.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_lagerh.h"
#include "host/stock/qf_vare.h"
#include "host/stock/qf_vareGrp.h"
#include "host/stock/storageC.h"
#include "host/sync/qelSync.h"
#include "host/terminal/qHandTerminal.h"

namespace host {

namespace {
// A factory that makes a new default-constructed T on each call, handed to the caller through a
// unique_ptr.
template <class T> Session::Factory make()
{
    return [] { return std::make_unique<T>(); };
}
} // namespace

void registerStandardObjects(Session& us)
{
    us.registerObject(QStringLiteral("qf_lager.storageC"), make<qf_lager::storageC>());
    us.registerObject(QStringLiteral("qf_lager.qf_lagerh"), make<qf_lager::qf_lagerh>());
    us.registerObject(QStringLiteral("qf_varelib.qf_vare"), make<qf_varelib::qf_vare>());
    // qf_lageradmlib.qf_lageradm is the same name: the factory is case-insensitive.
    us.registerObject(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"), make<qf_LagerAdmlib::qf_lagerAdm>());
    us.registerObject(QStringLiteral("qf_vareGrpLib.qf_vareGrp"), make<qf_vareGrpLib::qf_vareGrp>());
    us.registerObject(QStringLiteral("qelSyncLib.qelSync"), make<qelSyncLib::qelSync>());
    terminal::registerHandTerminal(us);
    log::registerErrorLog(us);
    // The sheet store takes its name from its own class constant, read as Latin-1.
    us.registerObject(QString::fromLatin1(sheetstore::SheetStore::ProgId), make<sheetstore::SheetStore>());
    filereader::registerFileReader(us);
}

} // namespace host
