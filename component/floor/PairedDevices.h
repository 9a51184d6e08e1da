#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace host::settings {
class SettingsStore;
}

namespace component::floor {

struct PairedDevice {
    QString name;
    QString user; // the login the device counts for
    QDateTime paired;
    QString tokenHash; // SHA-256 of the token, hex; the token itself is never kept
};

// The devices paired with one company, kept in the user's settings store
// (application "Mobiltelling") under the company's identity. Read again
// whenever the store's file has changed, so that a device revoked by
// another program (the "devices" command) is refused at once.
class PairedDevices {
public:
    PairedDevices(host::settings::SettingsStore& store, const QString& companyIdentity);

    QList<PairedDevice> list() const;
    // Pairs a device under its name (a number added when the name is taken)
    // and answers the token it is to send; only the token's hash is stored.
    QString pair(const QString& deviceName, const QString& user, const QDateTime& now, QString& nameGiven);
    // The device a token belongs to.
    std::optional<PairedDevice> byToken(const QString& token) const;
    // False when there is no device of that name.
    bool revoke(const QString& name);

private:
    void store(const QList<PairedDevice>& devices);

    host::settings::SettingsStore& m_store;
    QString m_section;
    // The list as last read, and the file's state it was read from.
    mutable QList<PairedDevice> m_read;
    mutable QDateTime m_readModified;
    mutable qint64 m_readSize = -1;
};

// The name a device gives itself, as shown and stored: trimmed, control
// characters and separators of a count file taken out, at most 40 characters.
QString cleanDeviceName(const QString& name);

} // namespace component::floor
