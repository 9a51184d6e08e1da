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
    FloorDialog(component::floor::FloorServer& server, QWidget* parent);

private:
    void refresh();
    void revokeSelected();

    component::floor::FloorServer& m_server;
    QLabel* m_code;
    QTableWidget* m_devices;
};

class QtFloorWindow : public component::floor::FloorWindow {
public:
    void Show(component::floor::FloorServer& server) override;
};

} // namespace gui
