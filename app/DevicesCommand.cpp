/*
 * Lists the devices paired for mobile counting in a company, or revokes one of them by name. A
 * session is opened without a user only to get the database identity, which together with the
 * settings store picks the list of paired devices. With --revoke, the named device is removed and
 * nothing is listed, and an unknown name is an input error. Without it, a tab-separated table of
 * device name, user and pairing time is printed.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "component/floor/PairedDevices.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

#include <QTextStream>

namespace {

int runDevices(const app::Arguments& args)
{
    auto us = app::openSession(args.company(), QString());
    host::settings::SettingsStore store;
    component::floor::PairedDevices devices(store, us->database().identity());
    QTextStream out(stdout);
    if (args.isSet(QStringLiteral("revoke"))) {
        const QString name = args.value(QStringLiteral("revoke"));
        if (!devices.revoke(name))
            throw app::InputError(QStringLiteral("Ingen paret enhet heter «%1»").arg(name));
        out << "Tilbakekalt: " << name << Qt::endl;
        return 0;
    }
    out << "enhet\tbruker\tparet\n";
    for (const component::floor::PairedDevice& d : devices.list())
        out << d.name << '\t' << d.user << '\t' << d.paired.toString(QStringLiteral("yyyy-MM-dd HH:mm")) << '\n';
    return 0;
}

const app::CommandRegistrar devicesCommand({
    QStringLiteral("devices"),
    QStringLiteral("Viser enhetene som er paret for mobiltelling, eller tilbakekaller én"),
    {app::dbOption(), app::valuedOption("revoke", "enheten som ikke lenger skal få sende tellinger", "NAVN")},
    {},
    {},
    runDevices,
});

} // namespace
