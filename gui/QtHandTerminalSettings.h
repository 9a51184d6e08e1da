#pragma once
#include "host/terminal/qHandTerminalSettings.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace gui {

// The hand-terminal settings of the Qt program: the drop folder, the field
// of each column of a file without field names, and what is waiting there
// under the settings shown.
class HandTerminalSettingsDialog : public QDialog {
    Q_OBJECT
public:
    HandTerminalSettingsDialog(const host::terminal::TerminalSettings& settings,
                               host::terminal::qHandTerminalSettings::Waiting waiting, QWidget* parent);

    host::terminal::TerminalSettings settings() const;

private:
    void showWaiting();

    host::terminal::qHandTerminalSettings::Waiting m_waiting;
    QLineEdit* m_folder;
    std::array<QComboBox*, 4> m_columns;
    QLabel* m_waitingLabel;
};

class QtHandTerminalSettings : public host::terminal::qHandTerminalSettings {
public:
    bool Show(host::terminal::TerminalSettings& settings, const Waiting& waiting) override;
};

} // namespace gui
