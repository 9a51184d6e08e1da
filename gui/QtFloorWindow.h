#pragma once
#include "component/floor/FloorWindow.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace gui {

// The "Mobiltelling" window of the Qt program.
class FloorDialog : public QDialog {
    Q_OBJECT
public:
    // Without an intake the window only shows; with one it ticks it every second.
    FloorDialog(component::floor::FloorServer& server, component::floor::LiveIntake* intake, QWidget* parent);

private:
    void refresh();
    void revokeSelected();

    component::floor::FloorServer& m_server;
    component::floor::LiveIntake* m_intake;
    QLabel* m_code;
    QTableWidget* m_devices;
};

class QtFloorWindow : public component::floor::FloorWindow {
public:
    void Show(component::floor::FloorServer& server, component::floor::LiveIntake& intake) override;
};

} // namespace gui
