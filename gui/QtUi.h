#pragma once
#include "component/common/Ui.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace gui {

class FormView;

// The Ui of the Qt program: standard dialogs, the registered views of the
// windows, the override cursor, balloon tips and the desktop's "open".
class QtUi : public component::Ui {
public:
    QtUi();

    component::MsgAnswer MsgBox(const QString& text, component::MsgButtons buttons, component::MsgIcon icon,
                                const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString FileOpen(const QString& title, const QString& filter, const QString& folder) override;
    void showModal(component::Form& form, component::Form* owner) override;
    void showModeless(component::Form& form, component::Form* owner) override;
    void processEvents() override;
    void setBusy(bool busy) override;
    void balloonTip(const component::Form& anchor, const QString& text, component::MsgIcon icon,
                    int milliseconds) override;
    void balloonTip(QPoint screenPos, const QString& text, component::MsgIcon icon, int milliseconds) override;
    int shellExecute(const QString& verb, const QString& path) override;
    void showText(const QString& path, const QString& title) override;
    component::ScreenInfo screen() const override;
    std::optional<QRect> clientRect(const component::Form& form) const override;
    std::unique_ptr<component::Grid> createGrid(component::GridEvents& events) override;
    std::unique_ptr<component::InputPanel> createInputPanel(component::InputPanelEvents& events) override;

    // The view showing the form, if any.
    FormView* viewOf(const component::Form& form) const;
    // A scripted run has nobody at the screen: a message is written to the
    // error output and answered with the choice that changes nothing
    // (Cancel, or No, or OK), so the sheet and its stored copy stay as they are.
    void setUnattended(bool unattended) { m_unattended = unattended; }

private:
    FormView* makeView(component::Form& form, component::Form* owner);
    QWidget* dialogParent() const;

    // Held as QObject: a view's destroyed() comes while ~QWidget runs, when
    // it is no longer a FormView and must not be read as one.
    QHash<const component::Form*, QPointer<QObject>> m_views;
    // Context of the views' clean-up: a view that outlives this Ui must not
    // reach back into it.
    QObject m_viewsGuard;
    bool m_busy = false;
    bool m_unattended = false;
};

} // namespace gui
