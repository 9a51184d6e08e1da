/*
 * Keeps the paired devices of one company as a compact JSON array of name, user, ISO pairing time
 * and token hash, under one key in a settings section named from the first 16 hex characters of a
 * SHA-256 of the company identity. list reads that array and caches it against the settings file's
 * modification time and size. pair and revoke take the current list from list, change it and write
 * the whole array back. Only a token's SHA-256 hex is written, so byToken hashes the token it is
 * given and compares hashes.
 */
#include "component/floor/PairedDevices.h"

#include "host/settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace component::floor {

namespace {

const QString Application = QStringLiteral("Mobiltelling");
const QString ListKey = QStringLiteral("List");
constexpr int TokenBytes = 32;
constexpr int LongestName = 40;

QString hashOf(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString newToken()
{
    // 32 random bytes in URL-safe base64 without padding make a 43-character token.
    QByteArray bytes(TokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool nameTaken(const QList<PairedDevice>& devices, const QString& name)
{
    // Case-insensitive, so "Hall" is taken when "hall" is stored.
    return std::any_of(devices.begin(), devices.end(),
                       [&](const PairedDevice& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

QString cleanDeviceName(const QString& name)
{
    QString clean;
    // Printable characters other than ; " and , are kept, then whitespace runs collapse and ends
    // are trimmed before the 40-character cut: "  Hall; 1 " becomes "Hall 1", and a name with
    // nothing left becomes "Enhet".
    for (const QChar c : name)
        if (c.isPrint() && c != QLatin1Char(';') && c != QLatin1Char('"') && c != QLatin1Char(','))
            clean += c;
    clean = clean.simplified().left(LongestName);
    return clean.isEmpty() ? QStringLiteral("Enhet") : clean;
}

PairedDevices::PairedDevices(host::settings::SettingsStore& store, const QString& companyIdentity)
    : m_store(store),
      m_section(QStringLiteral("Company_")
                + QString::fromLatin1(
                    QCryptographicHash::hash(companyIdentity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16)))
{
}

QList<PairedDevice> PairedDevices::list() const
{
    // Each request asks; the settings file is read only when it changed.
    const QFileInfo file(m_store.filePath(Application));
    // The cache counts only after a read of an existing file; while the file is missing,
    // m_readSize stays -1 and each call reads the store again.
    if (m_readSize >= 0 && file.exists() && file.lastModified() == m_readModified && file.size() == m_readSize)
        return m_read;
    QList<PairedDevice> devices;
    // A missing or unparsable value gives an empty array, so an empty list.
    const QJsonArray stored = QJsonDocument::fromJson(m_store.read(Application, m_section, ListKey).toUtf8()).array();
    for (const QJsonValue& v : stored) {
        const QJsonObject o = v.toObject();
        devices.append({o.value("name").toString(), o.value("user").toString(),
                        QDateTime::fromString(o.value("paired").toString(), Qt::ISODate), o.value("hash").toString()});
    }
    m_read = devices;
    m_readModified = file.lastModified();
    m_readSize = file.exists() ? file.size() : -1;
    return devices;
}

void PairedDevices::store(const QList<PairedDevice>& devices)
{
    QJsonArray list;
    for (const PairedDevice& d : devices)
        list.append(QJsonObject{{"name", d.name},
                                {"user", d.user},
                                {"paired", d.paired.toString(Qt::ISODate)},
                                {"hash", d.tokenHash}});
    // The cache is not updated here; the next list call reads again once the file's time or size
    // differs.
    m_store.write(Application, m_section, ListKey, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

QString PairedDevices::pair(const QString& deviceName, const QString& user, const QDateTime& now, QString& nameGiven)
{
    QList<PairedDevice> devices = list();
    const QString base = cleanDeviceName(deviceName);
    nameGiven = base;
    // The suffix counts from 2 on the cleaned base: with "Hall" and "Hall (2)" stored, the new
    // device is "Hall (3)".
    for (int n = 2; nameTaken(devices, nameGiven); ++n)
        nameGiven = QStringLiteral("%1 (%2)").arg(base).arg(n);
    const QString token = newToken();
    devices.append({nameGiven, user, now, hashOf(token)});
    store(devices);
    return token;
}

std::optional<PairedDevice> PairedDevices::byToken(const QString& token) const
{
    // An empty token matches no device, whatever hashes are stored.
    if (token.isEmpty())
        return std::nullopt;
    const QString hash = hashOf(token);
    for (const PairedDevice& d : list())
        if (d.tokenHash == hash)
            return d;
    return std::nullopt;
}

bool PairedDevices::revoke(const QString& name)
{
    QList<PairedDevice> devices = list();
    const qsizetype before = devices.size();
    // Matching is case-insensitive, as in pair, so revoke("HALL") removes "Hall"; the list is
    // written only when something was removed.
    devices.removeIf([&](const PairedDevice& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (devices.size() == before)
        return false;
    store(devices);
    return true;
}

} // namespace component::floor
