#include "app/MainWindow.h"

#include "host/core/Error.h"
#include "host/db/Database.h"
#include "host/session/Session.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextStream>

namespace app {

int runDesktop(const QString& companyTarget, const QString& userName)
{
    std::unique_ptr<host::Session> session;
    try {
        session = std::make_unique<host::Session>(host::db::openDatabase(companyTarget),
                                                  host::SessionOptions{userName, {}});
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        QTextStream(stderr) << "Feil: " << message << "\n";
        QMessageBox::critical(nullptr, QStringLiteral("Lagertelling"), message);
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lagertelling (Bruker: %1)")
                              .arg(session->getprop(QStringLiteral("user_name"), QString()).toString()));
    window.statusBar()->addWidget(new QLabel(session->getprop(QStringLiteral("client_name"), QString()).toString()));
    window.resize(1156, 496);
    window.show();
    return QApplication::exec();
}

} // namespace app
