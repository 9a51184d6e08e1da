/*
 * Two console commands over the company's system locks. `lock hold` takes one lock of a numeric
 * type under a fresh owner id, keeps it alive with heartbeats until a deadline or Ctrl-C, and
 * releases it. `lock list` prints each lock row tab-separated. Both open a session for the company
 * and user, then build the sync object through syncObject, which sets it up on that session before
 * any lock call.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "host/core/Error.h"
#include "host/core/Interruption.h"
#include "host/session/Session.h"
#include "host/sync/qelSync.h"

#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>

namespace {

// Creates the sync object by its registered name on the session, with SilentMode set before Setup.
// Callers declare the session before the sync object, so the session is destroyed last.
std::unique_ptr<host::qelSyncLib::qelSync> syncObject(host::Session& us)
{
    auto sync = us.create<host::qelSyncLib::qelSync>(QStringLiteral("qelSyncLib.qelSync"));
    sync->SilentMode = true;
    sync->Setup(us);
    return sync;
}

// Holds a lock for a while, as order posting would: the other side of the
// count sheet's pauses, for tests and operators.
int hold(const app::Arguments& args)
{
    bool ok = false;
    const qint32 kind = args.positional(0).toInt(&ok);
    // toInt fails on non-numbers and on values outside qint32, and the type must also be positive,
    // so "0", "-5" and "abc" all stop here.
    if (!ok || kind <= 0)
        throw app::UsageError(QStringLiteral("TYPE må være en låstype som 10001, ikke «%1»").arg(args.positional(0)));
    // A day at most: "nan", "inf" or 1e300 would not fit the timer.
    const QString secondsText = args.value(QStringLiteral("seconds"));
    const double seconds = secondsText.toDouble(&ok);
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!ok || !(seconds >= 0 && seconds <= 86400))
        throw app::UsageError(QStringLiteral("--seconds må være et antall sekunder fra 0 til 86400, ikke «%1»").arg(secondsText));
    const QString description = args.value(QStringLiteral("description"));

    auto us = app::openSession(args.company(), args.user());
    auto sync = syncObject(*us);
    // A fresh GUID as the owner, so the release below names exactly the lock this run took.
    const QString owner = sync->GetNewGUID();
    if (!sync->ActivateLock(kind, owner, description))
        throw host::Error(sync->m_error());
    QTextStream out(stdout);
    out << "holder " << kind << " " << owner << Qt::endl;

    // --seconds 2.5 gives a 2500 ms deadline. The fraction below a millisecond is truncated, so
    // 0.0004 gives an already expired deadline and the lock is released at once.
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired() && !host::interruption::requested()) {
        // Sleeping at most 500 ms means Ctrl-C is noticed within half a second and a heartbeat
        // goes out on every pass. The 1 ms floor keeps the last sleep from being zero.
        QThread::msleep(std::min<qint64>(500, std::max<qint64>(1, deadline.remainingTime())));
        sync->Heartbeat();
    }
    // The release runs on both the timed and the interrupted path. A failed release throws with
    // the sync object's error text.
    if (!sync->DeActivateLock(kind, owner))
        throw host::Error(sync->m_error());
    out << "frigitt " << kind << Qt::endl;
    // A hold cut short by Ctrl-C ends as a stopped run.
    host::interruption::check();
    return 0;
}

int list(const app::Arguments& args)
{
    auto us = app::openSession(args.company(), args.user());
    auto sync = syncObject(*us);
    QTextStream out(stdout);
    for (const QStringList& row : sync->GetLockList())
        out << row.join(QLatin1Char('\t')) << '\n';
    return 0;
}

const app::CommandRegistrar holdCommand({
    QStringLiteral("lock hold"),
    QStringLiteral("Holder en systemlås en stund, som ordreoppdateringen gjør"),
    {app::dbOption(), app::userOption(),
     QCommandLineOption(QStringLiteral("seconds"), QStringLiteral("så lenge låsen holdes"), QStringLiteral("S"),
                        QStringLiteral("60")),
     QCommandLineOption(QStringLiteral("description"), QStringLiteral("teksten låsen vises med"), QStringLiteral("TEKST"),
                        QStringLiteral("storagecount lock hold"))},
    {},
    {{QStringLiteral("TYPE"), QStringLiteral("låstypen, f.eks. 10001 (ordreoppdatering) eller 10002 (lagertelling)")}},
    hold,
});

const app::CommandRegistrar listCommand({
    QStringLiteral("lock list"),
    QStringLiteral("Viser firmaets systemlåser"),
    {app::dbOption(), app::userOption()},
    {},
    {},
    list,
});

} // namespace
