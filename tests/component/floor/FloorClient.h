#pragma once
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QString>

namespace floortest {

struct Answer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

// A device talking to the server: HTTPS trusting only the certificate it
// was given (as a paired phone trusts the one whose fingerprint it checked).
class FloorClient {
public:
    FloorClient(QString base, QList<QSslCertificate> trusted = {});

    QString token;

    Answer get(const QString& path);
    Answer post(const QString& path, const QByteArray& body);

private:
    Answer wait(QNetworkReply* reply);
    QNetworkRequest request(const QString& path) const;

    QString m_base;
    QList<QSslCertificate> m_trusted;
    QNetworkAccessManager m_network;
};

} // namespace floortest
