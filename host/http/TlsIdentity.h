#pragma once
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace host::http {

// The certificate and key a server shows its clients.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;

    // SHA-256 of the certificate, as "AB:CD:..." for a person to compare.
    QString fingerprint() const;
};

// The certificate and key in these PEM files (the company's own); raises
// host::Error naming the file that cannot be used.
TlsIdentity loadTlsIdentity(const QString& certificatePath, const QString& keyPath);

// The self-signed identity kept in the folder ("server.crt", "server.key"),
// made at the first call: an EC P-256 key readable by its owner only and a
// certificate for this machine's name, "localhost" and the loopback
// address, valid ten years.
TlsIdentity selfSignedTlsIdentity(const QString& folder);

} // namespace host::http
