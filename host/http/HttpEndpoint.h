#pragma once
#include "host/http/TlsIdentity.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <utility>

namespace host::http {

struct HttpRequest {
    QByteArray method; // "GET", "POST", ...
    QString path;
    QUrlQuery query;
    QByteArray authorization;
    QByteArray body;
};

struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

// An HTTP server that hands every request to one handler. It speaks TLS
// with the identity given; without one it listens on a loopback address
// only, so that nothing travels in clear over a network.
class HttpEndpoint : public QAbstractHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    explicit HttpEndpoint(Handler handler, QObject* parent = nullptr);

    // Listens and answers the port (a free one for port 0); raises
    // host::Error when it cannot.
    quint16 start(const QHostAddress& address, quint16 port, const std::optional<TlsIdentity>& tls);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler m_handler;
};

} // namespace host::http
