#pragma once
#include "component/common/Form.h"

namespace component {

// The small progress window of long runs: the run's name in the title, a
// bar for how far it has come. Setting Percent lets the window system breathe,
// so the windows behind keep repainting. One window per run; the caller hides
// and drops it at the end, also when the run fails.
class frmBuzy : public Form {
    Q_OBJECT
public:
    explicit frmBuzy(Ui& ui);

    // Shown modeless, centred over its owner.
    void Show(Form* owner);

    int Percent() const { return m_Percent; }
    void setPercent(int percent);
    // A tip on the window with the information icon, gone after two seconds.
    void setBallonTips(const QString& text);

    // While a run waits for another, the window offers Cancel.
    bool Cancellable() const { return m_cancellable; }
    void setCancellable(bool cancellable);
    bool IsCancelled() const { return m_cancelled; }
    // The user pressed Cancel.
    void Cancel() { m_cancelled = true; }

signals:
    // The bar's value, as the bar control takes it (16 bits).
    void percentChanged(qint16 value);
    void cancellableChanged(bool cancellable);

private:
    int m_Percent = 0;
    bool m_cancellable = false;
    bool m_cancelled = false;
};

} // namespace component
