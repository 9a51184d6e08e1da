/*
 * Sets up the counting server. countFolder picks and checks the drop folder, and the constructor
 * builds the FloorApi on it. It then takes a TLS identity from the settings or a self-signed one
 * and starts an HttpEndpoint that hands each request to the API. url builds the address a device
 * on the network should open.
 */
#include "component/floor/FloorServer.h"

#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/TerminalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>

namespace component::floor {

namespace {

const QString Application = QStringLiteral("Mobiltelling");
const QString TlsSection = QStringLiteral("Tls");

host::http::TlsIdentity tlsIdentity(const host::settings::SettingsStore& store)
{
    const QString certificate = store.read(Application, TlsSection, QStringLiteral("Certificate")).trimmed();
    const QString key = store.read(Application, TlsSection, QStringLiteral("Key")).trimmed();
    // If either setting is present, both are loaded as given, even when one is empty. Only when
    // both are empty is a self-signed identity used, under "mobiltelling" in the settings folder.
    if (!certificate.isEmpty() || !key.isEmpty())
        return host::http::loadTlsIdentity(certificate, key);
    return host::http::selfSignedTlsIdentity(QDir(store.root()).filePath(QStringLiteral("mobiltelling")));
}

// The address a phone on the network reaches this machine by.
QString reachableHost(const QHostAddress& address)
{
    // A specific address is used as it is, an IPv6 one in the brackets a URL needs. A wildcard
    // takes the machine's first non-loopback IPv4 address, else 127.0.0.1.
    if (address != QHostAddress::Any && address != QHostAddress::AnyIPv4 && address != QHostAddress::AnyIPv6)
        return address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                                                 : address.toString();
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

} // namespace

QString countFolder(const host::settings::SettingsStore& store, const QString& given)
{
    const QString folder = given.isEmpty() ? host::terminal::TerminalSettings::load(store).folder : given;
    if (folder.trimmed().isEmpty())
        throw host::Error(QStringLiteral("Ingen mappe for håndterminalen er valgt. Velg den i innstillingene for "
                                         "håndterminal, eller oppgi en mappe."));
    if (!QFileInfo(folder).isDir())
        throw host::Error(QStringLiteral("Mappen %1 finnes ikke").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

FloorServer::FloorServer(host::Session& us, host::settings::SettingsStore& store, const FloorServerOptions& options)
    : m_api(std::make_unique<FloorApi>(us, store, countFolder(store, options.folder), options.user)),
      m_address(options.address),
      m_tls(!options.plainHttp)
{
    // m_api is built first, so a folder error is raised before this check.
    if (!m_tls && !m_address.isLoopback())
        throw host::Error(QStringLiteral("Vanlig HTTP er bare tillatt på en lokal adresse (127.0.0.1 eller ::1)."));
    std::optional<host::http::TlsIdentity> identity;
    if (m_tls) {
        identity = tlsIdentity(store);
        m_fingerprint = identity->fingerprint();
        m_api->setCertificate(identity->certificate.toPem());
    }
    m_endpoint = std::make_unique<host::http::HttpEndpoint>(
        [api = m_api.get()](const host::http::HttpRequest& request) { return api->handle(request); });
    m_port = m_endpoint->start(m_address, options.port, identity);
}

FloorServer::~FloorServer() = default;

QString FloorServer::url() const
{
    return QStringLiteral("%1://%2:%3/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"),
                                            reachableHost(m_address)).arg(m_port);
}

} // namespace component::floor
