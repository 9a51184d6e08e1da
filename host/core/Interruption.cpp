#include "host/core/Interruption.h"

#include <atomic>
#include <csignal>
#include <mutex>

namespace host {

namespace {
// Written by the signal handler: lock-free atomics only.
std::atomic<int> g_signal{0};
std::atomic<bool> g_stopped{false};
static_assert(std::atomic<int>::is_always_lock_free);

std::mutex g_notesMutex;
QStringList g_notes;

void onSignal(int signal) { g_signal.store(signal); }

QString signalName(int signal)
{
    return signal == SIGINT ? QStringLiteral("Ctrl-C") : QStringLiteral("signal %1").arg(signal);
}
} // namespace

Interrupted::Interrupted() : Error(QStringLiteral("Avbrutt med %1.").arg(signalName(g_signal.load()))) {}

namespace interruption {

void catchSignals()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The handler is used once: a second signal has its default effect and
    // ends a program that does not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool requested() { return g_signal.load() != 0; }

void check()
{
    if (!requested())
        return;
    g_stopped.store(true);
    throw Interrupted();
}

bool stopped() { return g_stopped.load(); }

void note(const QString& what)
{
    const std::lock_guard lock(g_notesMutex);
    g_notes << what;
}

QString summary()
{
    const std::lock_guard lock(g_notesMutex);
    QString text = QStringLiteral("Avbrutt med %1.").arg(signalName(g_signal.load()));
    for (const QString& what : g_notes)
        text += QLatin1Char(' ') + what;
    return text;
}

} // namespace interruption

} // namespace host
