/*
 * Starts the desktop program. It applies the number format and Qt translations, opens the company
 * session, registers the GUI and help objects on it, activates the storage count entry and runs
 * the Qt event loop. With a screenshot path the run is unattended: failures are printed but no
 * message box is shown. A timer then saves the count sheet's view as a file and ends the loop with
 * 0 on success, 1 otherwise.
 */
#include "app/MainWindow.h"
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "component/common/Help.h"
#include "component/entry/StorageCount.h"
#include "component/sheet/frmCount.h"
#include "gui/FormView.h"
#include "gui/ProgramIcon.h"
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "gui/Translations.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace app {

namespace {
// Waits 1.5 s on the event loop so the window has been drawn. ui and entry are captured by
// reference, which holds because runDesktop keeps both alive until exec returns. The code stays 1
// when there is no sheet form, no view for it, or the picture cannot be saved.
void screenshotLater(gui::QtUi& ui, component::StorageCount& entry, const QString& path)
{
    QTimer::singleShot(1500, qApp, [&ui, &entry, path] {
        int code = 1;
        if (component::frmCount* sheet = entry.TheForm())
            if (gui::FormView* view = ui.viewOf(*sheet))
                code = view->grab().save(path) ? 0 : 1;
        if (code == 0)
            QTextStream(stdout) << "Bilde lagret: " << path << "\n";
        else
            printError(QStringLiteral("Kunne ikke lagre bildet: ") + path);
        QApplication::exit(code);
    });
}
} // namespace

int runDesktop(const QString& companyTarget, const QString& userName, const QString& screenshot)
{
    host::settings::applyNumberFormatSetting();
    gui::installQtTranslations();
    // The desktop knows the windows by the menu entry's id and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(STORAGECOUNT_APP_ID));
    QApplication::setWindowIcon(gui::programIcon());
    // A scripted run (a screenshot) has nobody to close a message box.
    const auto showFailure = [&screenshot](const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        printError(message);
        if (screenshot.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Lagertelling"), message);
    };
    std::unique_ptr<host::Session> session;
    try {
        // An InputError ends the run with code 2 and any other failure to open with 1; showFailure
        // reports each first.
        session = openSession(companyTarget, userName);
    } catch (const InputError& e) {
        showFailure(e);
        return 2;
    } catch (const std::exception& e) {
        showFailure(e);
        return 1;
    }

    gui::QtUi ui;
    // Unattended exactly when a screenshot is taken, matching showFailure's choice to skip message
    // boxes.
    ui.setUnattended(!screenshot.isEmpty());
    gui::registerGuiObjects(*session, ui);
    component::registerHelpLibrary(*session, ui);

    component::StorageCount entry(ui);
    entry.setUs(session.get());
    try {
        // Activate can fail in two ways. A false return is only printed with m_error. An exception
        // also gets a message box when someone is there to close it.
        if (!entry.Activate()) {
            printError(entry.m_error);
            return 1;
        }
    } catch (const std::exception& e) {
        showFailure(e);
        return 1;
    }

    if (!screenshot.isEmpty())
        screenshotLater(ui, entry, screenshot);
    return QApplication::exec();
}

} // namespace app
