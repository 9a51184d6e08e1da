/*
 * Runs the mobile count server as a console command. --listen and --plain-http are read into
 * FloorServerOptions, and a session and a settings store feed the FloorServer. ServeOutput prints
 * its address, certificate fingerprint, target folder, the QR lines for the URL and the pairing
 * code. The server's pairing and count callbacks and a 250 ms timer all report through
 * ServeOutput. The timer also polls for Ctrl-C and quits the event loop, after which the command
 * reports that it stopped.
 */
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "component/floor/FloorServer.h"
#include "host/barcode/Barcodes.h"
#include "host/core/Error.h"
#include "host/core/Interruption.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

using component::floor::FloorServer;
using component::floor::FloorServerOptions;

// "ADDR:PORT", "[::1]:PORT" or "ADDR" (the standard port).
void readListen(const QString& text, FloorServerOptions& options)
{
    const QUrl url(QStringLiteral("//") + text);
    const QHostAddress address(url.host());
    if (!url.isValid() || address.isNull() || !url.path().isEmpty())
        throw app::UsageError(QStringLiteral("--listen må være ADRESSE:PORT, for eksempel 0.0.0.0:8443, ikke «%1»").arg(text));
    options.address = address;
    // Without a port QUrl returns -1, and the port already in options stays: 8080 after
    // --plain-http, else whatever FloorServerOptions starts with.
    if (url.port() >= 0)
        options.port = quint16(url.port());
}

// Console side of a running server. The last printed pairing code is kept in m_shown so each code
// is printed only once.
class ServeOutput {
public:
    explicit ServeOutput(FloorServer& server) : m_server(server), m_out(stdout) {}

    void start()
    {
        m_out << "Mobiltelling på " << m_server.url() << '\n';
        if (!m_server.fingerprint().isEmpty())
            m_out << "Sertifikatets fingeravtrykk (SHA-256): " << m_server.fingerprint() << '\n';
        m_out << "Tellingene skrives til " << m_server.api().folder() << '\n';
        for (const QString& line : host::barcode::qrLines(m_server.url()))
            m_out << line << '\n';
        showCode();
    }
    // A new code once the shown one has expired or was used.
    void showCode()
    {
        const QString code = m_server.api().pairing().code();
        // The timer calls this every 250 ms, so this check keeps an unchanged code from being
        // printed again. A new code is printed with its validity as HH:mm.
        if (code == m_shown)
            return;
        m_shown = code;
        m_out << "Kode for paring: " << code << " (gyldig til "
              << m_server.api().pairing().validUntil().toString(QStringLiteral("HH:mm")) << ")" << Qt::endl;
    }
    void paired(const QString& device)
    {
        m_out << "Paret: " << device << Qt::endl;
        showCode();
    }
    void landed(const QString& device, int counts) { m_out << device << ": " << counts << " tellinger mottatt" << Qt::endl; }

private:
    FloorServer& m_server;
    QTextStream m_out;
    QString m_shown;
};

int runServe(const app::Arguments& args)
{
    FloorServerOptions options;
    if (args.isSet(QStringLiteral("plain-http"))) {
        options.plainHttp = true;
        // The localhost:8080 defaults are set before --listen is read, so --listen may replace
        // them. The check after it then allows only a loopback address with plain HTTP.
        options.address = QHostAddress::LocalHost;
        options.port = 8080;
    }
    if (args.isSet(QStringLiteral("listen")))
        readListen(args.value(QStringLiteral("listen")), options);
    if (options.plainHttp && !options.address.isLoopback())
        throw app::UsageError(QStringLiteral("--plain-http er bare tillatt på en lokal adresse (127.0.0.1 eller ::1)"));
    options.folder = args.value(QStringLiteral("folder"));
    auto us = app::openSession(args.company(), args.user());
    // getprop is given the --user value as its fallback for when the session has no user_name.
    options.user = us->getprop(QStringLiteral("user_name"), args.user()).toString();
    host::settings::SettingsStore store;
    std::unique_ptr<FloorServer> server;
    try {
        server = std::make_unique<FloorServer>(*us, store, options);
    } catch (const host::Error& e) {
        // A failure to construct the server is turned into an InputError carrying the host error's
        // description.
        throw app::InputError(e.description());
    }
    ServeOutput output(*server);
    // The callbacks capture output by reference. It lives on this stack frame until exec returns,
    // so it outlasts the loop that fires them.
    server->api().onPaired = [&output](const QString& device) { output.paired(device); };
    server->api().onCountsLanded = [&output](const QString& device, int counts) { output.landed(device, counts); };
    output.start();

    QTimer tick;
    // Ctrl-C is only seen on this tick, so stopping can lag by up to 250 ms.
    QObject::connect(&tick, &QTimer::timeout, [&output] {
        if (host::interruption::requested())
            QCoreApplication::quit();
        else
            output.showCode();
    });
    tick.start(250);
    QCoreApplication::exec();
    QTextStream(stdout) << "Mobiltelling stoppet." << Qt::endl;
    return 0;
}

const app::CommandRegistrar serveCommand({
    QStringLiteral("serve"),
    QStringLiteral("Tar imot tellinger fra mobiler og håndskannere (Mobiltelling) til håndterminalens mappe"),
    {app::dbOption(), app::userOption(),
     app::valuedOption("listen", "adressen og porten tjeneren lytter på (standard 0.0.0.0:8443)", "ADRESSE:PORT"),
     app::valuedOption("folder", "mappen tellingene skrives til (ellers håndterminalens mappe fra innstillingene)", "MAPPE"),
     app::flagOption("plain-http", "vanlig HTTP uten TLS, bare på en lokal adresse (standard 127.0.0.1:8080)")},
    {},
    {},
    runServe,
});

} // namespace
