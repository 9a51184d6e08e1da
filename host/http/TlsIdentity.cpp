/*
 * Provides the server's TLS identity, either from PEM files supplied by hand or from a self-signed
 * pair generated with OpenSSL on first use and kept in a folder. makeSelfSigned builds an EC P-256
 * key and an X.509 v3 certificate and returns both as PEM text. writeFile stores them with
 * restricted permissions. Both routes end in loadTlsIdentity, so a freshly made pair is parsed and
 * checked the same way as supplied files.
 */
#include "host/http/TlsIdentity.h"

#include "host/core/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QFile>
#include <QHostInfo>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace host::http {

namespace {

// Ten years of 365 days in seconds, without leap days.
constexpr long TenYears = 10L * 365 * 24 * 3600;

// Deleter that calls the OpenSSL free function, so the key, certificate and BIOs are released on
// every early return.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Filen %1 kunne ikke leses: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the memory BIO's buffer, which goes away when the BIO is freed.
    return QByteArray(data, int(size));
}

bool addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject, as it signs itself; no config database is used.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext keeps a copy, so the extension is freed here either way.
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

// The key and certificate as PEM texts; empty texts when OpenSSL fails.
std::pair<QByteArray, QByteArray> makeSelfSigned(const QString& hostName)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert)
        return {};
    // Version numbers count from 0, so 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    // Current seconds give a serial that differs between generations.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(QDateTime::currentSecsSinceEpoch()));
    // Valid from an hour back, so clients whose clock runs a little behind still accept it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), TenYears);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    // Capped at 64 bytes, the length limit for a common name.
    const QByteArray common = ("storagecount " + hostName).toUtf8().left(64);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common.constData()), -1,
                               -1, 0);
    // Issuer equal to subject makes the certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    QByteArray alt = "DNS:localhost,IP:127.0.0.1,IP:::1";
    // toAce turns an international host name into its ASCII form; it is skipped when empty or
    // already listed as localhost.
    if (const QByteArray ace = QUrl::toAce(hostName); !ace.isEmpty() && ace != "localhost")
        alt += ",DNS:" + ace;
    // Signing comes after the extensions, since the signature covers them.
    if (!addExtension(cert.get(), NID_subject_alt_name, alt.constData())
        || !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
        || X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return {};
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certBio(BIO_new(BIO_s_mem()));
    // The private key is written unencrypted (no cipher).
    if (!PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
        || !PEM_write_bio_X509(certBio.get(), cert.get()))
        return {};
    return {bioText(keyBio.get()), bioText(certBio.get())};
}

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    // The permissions are set before the key goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(permissions)
        || file.write(content) != content.size() || !file.flush())
        throw Error(QStringLiteral("Filen %1 kunne ikke skrives: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

QString TlsIdentity::fingerprint() const
{
    // Upper-case hex bytes joined by colons.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

TlsIdentity loadTlsIdentity(const QString& certificatePath, const QString& keyPath)
{
    TlsIdentity identity;
    identity.certificate = QSslCertificate(readAll(certificatePath), QSsl::Pem);
    if (identity.certificate.isNull())
        throw Error(QStringLiteral("%1 er ikke et sertifikat i PEM-format").arg(QDir::toNativeSeparators(certificatePath)));
    const QByteArray pem = readAll(keyPath);
    // QSslKey must be told the algorithm, so EC is tried first and RSA second.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        identity.key = QSslKey(pem, algorithm, QSsl::Pem);
        if (!identity.key.isNull())
            return identity;
    }
    throw Error(QStringLiteral("%1 er ikke en nøkkel (RSA eller EC) i PEM-format").arg(QDir::toNativeSeparators(keyPath)));
}

TlsIdentity selfSignedTlsIdentity(const QString& folder)
{
    const QDir dir(folder);
    const QString certificatePath = dir.filePath(QStringLiteral("server.crt"));
    const QString keyPath = dir.filePath(QStringLiteral("server.key"));
    // If either file is missing, both are made again so key and certificate match.
    if (!QFileInfo::exists(certificatePath) || !QFileInfo::exists(keyPath)) {
        QDir().mkpath(folder);
        const auto [key, certificate] = makeSelfSigned(QHostInfo::localHostName());
        if (key.isEmpty())
            throw Error(QStringLiteral("Kunne ikke lage et sertifikat for tjeneren"));
        // The key is readable by its owner only, while the certificate is also readable by group
        // and others.
        writeFile(keyPath, key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeFile(certificatePath, certificate,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return loadTlsIdentity(certificatePath, keyPath);
}

} // namespace host::http
