/*
 * Identifies the running process and judges whether a recorded one still lives. currentProcess
 * stores the host name, the pid and a token made of the boot id and the start time from /proc.
 * processLiveness splits that token again and treats a changed boot id as a restart. On Linux it
 * compares the pid's current stat entry with the recorded start time, and where /proc is absent it
 * falls back to a signal-0 probe.
 */
#include "host/sync/ProcessIdentity.h"

#include <QFile>
#include <QSysInfo>

#include <optional>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace host::sync {

namespace {

// The process state letter and its start time as text, both read from /proc/<pid>/stat.
struct ProcStat {
    QChar state;
    QString startTime;
};

// /proc/<pid>/stat: "pid (comm) state ppid ..." where comm may hold blanks
// and parentheses; the start time is field 22.
std::optional<ProcStat> readProcStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromLatin1(file.readAll());
    // Splitting after the last ')' means a comm such as "a) b" cannot shift the fields.
    // fields.at(0) is then field 3 (state) and fields.at(19) is field 22 (start time).
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        return std::nullopt;
    const QStringList fields = text.mid(close + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 20)
        return std::nullopt;
    return ProcStat{fields.at(0).front(), fields.at(19)};
}

bool hasProc() { return QFile::exists(QStringLiteral("/proc/self/stat")); }

QString bootId() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }

} // namespace

ProcessIdentity currentProcess()
{
    ProcessIdentity me;
    me.machine = QSysInfo::machineHostName();
    me.pid = qint64(::getpid());
    const std::optional<ProcStat> stat = readProcStat(me.pid);
    // Where /proc cannot be read, the token ends in an empty start time, as "<boot id>:", and
    // processLiveness then skips the start-time comparison.
    me.token = bootId() + QLatin1Char(':') + (stat ? stat->startTime : QString());
    return me;
}

Liveness processLiveness(const ProcessIdentity& process)
{
    if (process.machine != QSysInfo::machineHostName() || process.pid <= 0)
        return Liveness::Unknown;
    // The token is split at the last colon; a token without one counts wholly as boot id, with no
    // start time.
    const qsizetype colon = process.token.lastIndexOf(QLatin1Char(':'));
    const QString boot = colon < 0 ? process.token : process.token.left(colon);
    const QString startTime = colon < 0 ? QString() : process.token.mid(colon + 1);
    if (!boot.isEmpty() && boot != bootId())
        return Liveness::Dead; // the machine has been restarted since
    if (hasProc()) {
        const std::optional<ProcStat> stat = readProcStat(process.pid);
        if (!stat || stat->state == QLatin1Char('Z') || stat->state == QLatin1Char('X'))
            return Liveness::Dead;
        if (!startTime.isEmpty() && stat->startTime != startTime)
            return Liveness::Dead; // the id now belongs to another process
        return Liveness::Alive;
    }
    // Signal 0 only probes the pid. EPERM means the pid exists but belongs to another user, so it
    // still counts as alive.
    if (::kill(pid_t(process.pid), 0) == 0 || errno == EPERM)
        return Liveness::Alive;
    return Liveness::Dead;
}

} // namespace host::sync
