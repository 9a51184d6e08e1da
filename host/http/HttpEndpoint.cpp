/*
 * Serves HTTP through QAbstractHttpServer. Each request becomes an HttpRequest, is passed to the
 * one handler, which runs to completion before anything is written, and its HttpReply is written
 * back with status, content type, extra headers and an explicit Content-Length. Nothing listens
 * until start() is called.
 */
#include "host/http/HttpEndpoint.h"

#include "host/core/Error.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

namespace host::http {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    // Takes the enum key's name and upper-cases it.
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method))).toUpper();
}

} // namespace

HttpEndpoint::HttpEndpoint(Handler handler, QObject* parent) : QAbstractHttpServer(parent), m_handler(std::move(handler)) {}

quint16 HttpEndpoint::start(const QHostAddress& address, quint16 port, const std::optional<TlsIdentity>& tls)
{
    // Plain HTTP is accepted only on a loopback address.
    if (!tls && !address.isLoopback())
        throw Error(QStringLiteral("Uten TLS lytter tjeneren bare på en lokal adresse (127.0.0.1 eller ::1), ikke på %1")
                        .arg(address.toString()));
    // TLS is set up before listen so the listener serves it from the first connection.
    if (tls)
        sslSetup(tls->certificate, tls->key);
    const quint16 bound = listen(address, port);
    // listen returns 0 when it cannot bind.
    if (bound == 0)
        throw Error(QStringLiteral("Kan ikke lytte på %1:%2 (er porten i bruk?)").arg(address.toString()).arg(port));
    return bound;
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    HttpRequest in;
    in.method = methodName(request.method());
    in.path = request.url().path();
    in.query = request.query();
    // Header lookup by name; an absent header leaves the field empty.
    in.authorization = request.value("authorization");
    in.body = request.body();
    const HttpReply reply = m_handler(in);

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    // True marks the request as answered, so missingHandler is not called for it.
    return true;
}

void HttpEndpoint::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Requests the server does not handle get 404 Not Found.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace host::http
