#include "app/Commands.h"

#include "host/StandardObjects.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/sync/qelSync.h"

#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>

namespace {

std::unique_ptr<host::Session> openCompany(const QStringList& args)
{
    auto session = std::make_unique<host::Session>(host::db::openDatabase(app::companyTarget(args)),
                                                   host::SessionOptions{app::optionValue(args, QStringLiteral("--user")), {}});
    host::registerStandardObjects(*session);
    return session;
}

std::unique_ptr<host::qelSyncLib::qelSync> syncObject(host::Session& us)
{
    auto sync = us.create<host::qelSyncLib::qelSync>(QStringLiteral("qelSyncLib.qelSync"));
    sync->SilentMode = true;
    sync->Setup(us);
    return sync;
}

// Holds a lock for a while, as order posting would: the other side of the
// count sheet's pauses, for tests and operators.
int hold(const QStringList& args)
{
    bool ok = false;
    const qint32 kind = args.value(0).toInt(&ok);
    if (!ok)
        throw host::Error(QStringLiteral("lock hold trenger en låstype, f.eks. 10001"));
    const double seconds = app::optionValue(args, QStringLiteral("--seconds"), QStringLiteral("60")).toDouble(&ok);
    if (!ok || seconds < 0)
        throw host::Error(QStringLiteral("--seconds må være et tall"));
    const QString description = app::optionValue(args, QStringLiteral("--description"), QStringLiteral("storagecount lock hold"));

    auto us = openCompany(args);
    auto sync = syncObject(*us);
    const QString owner = sync->GetNewGUID();
    if (!sync->ActivateLock(kind, owner, description))
        throw host::Error(sync->m_error());
    QTextStream out(stdout);
    out << "holder " << kind << " " << owner << Qt::endl;

    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired()) {
        QThread::msleep(std::min<qint64>(500, std::max<qint64>(1, deadline.remainingTime())));
        sync->Heartbeat();
    }
    if (!sync->DeActivateLock(kind, owner))
        throw host::Error(sync->m_error());
    out << "frigitt " << kind << Qt::endl;
    return 0;
}

int list(const QStringList& args)
{
    auto us = openCompany(args);
    auto sync = syncObject(*us);
    QTextStream out(stdout);
    for (const QStringList& row : sync->GetLockList())
        out << row.join(QLatin1Char('\t')) << '\n';
    return 0;
}

int runLock(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QLatin1String("hold"))
        return hold(args.mid(1));
    if (action == QLatin1String("list"))
        return list(args.mid(1));
    throw host::Error(QStringLiteral("Bruk: storagecount lock hold TYPE --seconds S | lock list"));
}

app::CommandRegistrar lockCommand(QStringLiteral("lock"),
                                  QStringLiteral("lock hold KIND --seconds S [--description TEXT] [--db PATH] | lock list [--db PATH]"),
                                  runLock);

} // namespace
