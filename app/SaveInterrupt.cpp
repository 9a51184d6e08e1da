#include "app/SaveInterrupt.h"

#include "component/save/PostingMarks.h"
#include "component/sheet/frmCount.h"

#include <QSocketNotifier>
#include <QTextStream>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {
// The signal handler may only write: the event loop reads the byte at the
// save's next line.
int interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(interruptPipe[1], &byte, 1);
}
} // namespace

SaveInterruptNotice::SaveInterruptNotice(component::frmCount& sheet) : m_sheet(sheet)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, interruptPipe) != 0)
        return; // without the notice Ctrl-C ends the save as it always did
    m_notifier = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { p_Interrupted(); });
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = ::sigaction(SIGINT, &action, &m_before) == 0;
    // A program started to ignore Ctrl-C goes on ignoring it.
    if (m_installed && !(m_before.sa_flags & SA_SIGINFO) && m_before.sa_handler == SIG_IGN) {
        ::sigaction(SIGINT, &m_before, nullptr);
        m_installed = false;
    }
}

SaveInterruptNotice::~SaveInterruptNotice()
{
    if (m_installed)
        ::sigaction(SIGINT, &m_before, nullptr);
    m_notifier.reset();
    for (int& end : interruptPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void SaveInterruptNotice::p_Interrupted()
{
    component::SheetLines& lines = m_sheet.lines();
    const component::PostingMarks marks(lines, m_sheet.p_SaveMarkColumn());
    int posted = 0;
    for (int row = 1; row <= lines.RowCount(); ++row)
        posted += marks.IsPosted(row, lines.cell(row, component::SheetLines::StockIdColumn),
                                 lines.cell(row, lines.col().count));
    if (lines.RowCount() > 0)
        QTextStream(stdout) << "Lagringen ble avbrutt: " << posted
                            << " linjer var bokført. Kjør «storagecount savesheet» for å lagre resten." << Qt::endl;
    // Ended as Ctrl-C ends the program, by whoever answered it before.
    if (m_installed)
        ::sigaction(SIGINT, &m_before, nullptr);
    m_installed = false;
    ::raise(SIGINT);
}

} // namespace app
