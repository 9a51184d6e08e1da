#pragma once
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace component {
class frmCount;
}

namespace app {

// While a command saves the sheet, Ctrl-C is answered between two lines,
// when what was posted is marked on the sheet: the user is told how many
// lines were posted and that `storagecount savesheet` saves the rest, and
// the program then ends as Ctrl-C ends it. Nothing posted is lost either
// way; the notice only says where the save stood.
class SaveInterruptNotice {
public:
    explicit SaveInterruptNotice(component::frmCount& sheet);
    ~SaveInterruptNotice();
    SaveInterruptNotice(const SaveInterruptNotice&) = delete;
    SaveInterruptNotice& operator=(const SaveInterruptNotice&) = delete;

private:
    void p_Interrupted();

    component::frmCount& m_sheet;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_before = {};
    bool m_installed = false;
};

} // namespace app
