#pragma once
#include "component/common/WindowRoutines.h"
#include "component/common/frmBuzy.h"

namespace component {

// The hourglass pointer for as long as the scope runs, the default pointer
// after it, whichever way it is left.
class BusyPointerScope {
public:
    explicit BusyPointerScope(Ui& ui) : m_ui(ui) { BusyPointer(m_ui); }
    ~BusyPointerScope() { NormalPointer(m_ui); }
    BusyPointerScope(const BusyPointerScope&) = delete;
    BusyPointerScope& operator=(const BusyPointerScope&) = delete;

private:
    Ui& m_ui;
};

// A long run's progress window, shown over its owner until the scope ends.
class ProgressScope {
public:
    ProgressScope(Ui& ui, const QString& caption, Form* owner) : m_window(ui)
    {
        m_window.setCaption(caption);
        m_window.Show(owner);
    }
    // A run that names itself nowhere: the window keeps its own title.
    ProgressScope(Ui& ui, Form* owner) : m_window(ui) { m_window.Show(owner); }
    ~ProgressScope()
    {
        if (m_window.Visible())
            m_window.Hide();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    frmBuzy& window() { return m_window; }

private:
    frmBuzy m_window;
};

} // namespace component
