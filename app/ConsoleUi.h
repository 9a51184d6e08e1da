#pragma once
#include "component/common/Ui.h"

#include <QStringList>
#include <QTextStream>

namespace app {

// The user of a command without windows: messages are printed, questions
// are answered Cancel (nothing is given up unasked), dialogs and modal
// windows close at once, and the grid and the input panel draw nothing.
class ConsoleUi : public component::Ui {
public:
    ConsoleUi();

    // Every message shown, one line each: "[title] text".
    QStringList messages() const { return m_messages; }
    // Whether messages are printed too (a benchmark prints only its figures).
    void setQuiet(bool quiet) { m_quiet = quiet; }

    component::MsgAnswer MsgBox(const QString& text, component::MsgButtons buttons, component::MsgIcon icon,
                                const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString FileOpen(const QString& title, const QString& filter, const QString& folder) override;
    void showModal(component::Form& form, component::Form* owner) override;
    void showModeless(component::Form& form, component::Form* owner) override;
    void processEvents() override;
    void setBusy(bool) override {}
    void balloonTip(const component::Form& anchor, const QString& text, component::MsgIcon icon,
                    int milliseconds) override;
    void balloonTip(QPoint screenPos, const QString& text, component::MsgIcon icon, int milliseconds) override;
    int shellExecute(const QString& verb, const QString& path) override;
    // A command prints what it shows itself (the import's rejected rows).
    void showText(const QString&, const QString&) override {}
    component::ScreenInfo screen() const override;
    std::optional<QRect> clientRect(const component::Form& form) const override;
    std::unique_ptr<component::Grid> createGrid(component::GridEvents& events) override;
    std::unique_ptr<component::InputPanel> createInputPanel(component::InputPanelEvents& events) override;

private:
    QTextStream m_out;
    QStringList m_messages;
    bool m_quiet = false;
};

} // namespace app
