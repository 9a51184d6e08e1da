/*
 * Names the application, applies the saved number format, then runs the command line and returns
 * its exit code.
 */
#include "app/CommandLine.h"
#include "host/settings/SettingsStore.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("storagecount"));
    QCoreApplication::setApplicationName(QStringLiteral("storagecount"));
    host::settings::applyNumberFormatSetting();
    return app::runCommandLine(argc, argv);
}
