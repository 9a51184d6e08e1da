#pragma once
#include "component/floor/FloorApi.h"
#include "host/http/HttpEndpoint.h"

#include <QHostAddress>
#include <QString>
#include <memory>

namespace component::floor {

struct FloorServerOptions {
    QHostAddress address = QHostAddress::Any;
    quint16 port = DefaultPort;
    // Plain HTTP, allowed on a loopback address only.
    bool plainHttp = false;
    // The drop folder; the hand terminal's from the settings when empty.
    QString folder;
    QString user;

    static constexpr quint16 DefaultPort = 8443;
};

// The counting server: the page and its API over HTTPS, with the company's
// certificate when the settings name one (application "Mobiltelling",
// section "Tls", keys "Certificate" and "Key"), else a self-signed one made
// at the first start and kept beside the settings.
class FloorServer {
public:
    // Raises host::Error when the folder, the certificate or the address
    // cannot be used.
    FloorServer(host::Session& us, host::settings::SettingsStore& store, const FloorServerOptions& options);
    ~FloorServer();

    FloorApi& api() { return *m_api; }
    quint16 port() const { return m_port; }
    // The page's address for a device on the network.
    QString url() const;
    // The certificate's fingerprint; empty over plain HTTP.
    const QString& fingerprint() const { return m_fingerprint; }

private:
    std::unique_ptr<FloorApi> m_api;
    std::unique_ptr<host::http::HttpEndpoint> m_endpoint;
    QHostAddress m_address;
    quint16 m_port = 0;
    bool m_tls = true;
    QString m_fingerprint;
};

// The drop folder the counts go to: the one given, else the hand terminal's.
QString countFolder(const host::settings::SettingsStore& store, const QString& given);

} // namespace component::floor
