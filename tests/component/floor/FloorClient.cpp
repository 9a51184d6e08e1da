/*
 * Sends JSON requests to a test server, adding a bearer token when set and, if certificates were
 * given, a TLS configuration that trusts only them. get and post block in a local event loop until
 * the reply finishes or 10 seconds pass, then return status, body and network error.
 */
#include "tests/component/floor/FloorClient.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QTimer>

namespace floortest {

FloorClient::FloorClient(QString base, QList<QSslCertificate> trusted) : m_base(std::move(base)), m_trusted(std::move(trusted))
{
}

QNetworkRequest FloorClient::request(const QString& path) const
{
    QNetworkRequest request(QUrl(m_base + path));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!m_trusted.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(m_trusted);
        request.setSslConfiguration(tls);
    }
    return request;
}

Answer FloorClient::wait(QNetworkReply* reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the timeout fires first the reply is unfinished and the status reads 0.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->error()};
    // Deleted later because the reply is still the manager's and may have pending signals.
    reply->deleteLater();
    return answer;
}

Answer FloorClient::get(const QString& path) { return wait(m_network.get(request(path))); }

Answer FloorClient::post(const QString& path, const QByteArray& body) { return wait(m_network.post(request(path), body)); }

} // namespace floortest
