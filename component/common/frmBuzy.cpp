/*
 * Progress window: the constructor sets a placeholder caption, a size in twips and centring over
 * the owner. Setters store their state and emit signals for the view; setPercent also lets the Ui
 * process pending events.
 */
#include "component/common/frmBuzy.h"

#include "component/common/Ui.h"

namespace component {

frmBuzy::frmBuzy(Ui& ui) : Form(QStringLiteral("frmBuzy"), ui)
{
    setCaption(QStringLiteral("....."));
    resize(5700, 885);
    setStartUpPosition(StartUp::CenterOwner);
}

void frmBuzy::Show(Form* owner) { ui().showModeless(*this, owner); }

void frmBuzy::setPercent(int percent)
{
    m_Percent = percent;
    emit percentChanged(qint16(percent));
    // Runs after the emit, so pending repaints, the bar's included, happen before the run goes on.
    ui().processEvents();
}

void frmBuzy::setCancellable(bool cancellable)
{
    // An unchanged value emits nothing.
    if (cancellable == m_cancellable)
        return;
    m_cancellable = cancellable;
    emit cancellableChanged(cancellable);
}

void frmBuzy::setBallonTips(const QString& text) { ui().balloonTip(*this, text, MsgIcon::Information, 2000); }

} // namespace component
