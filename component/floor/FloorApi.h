#pragma once
#include "component/floor/CountIntake.h"
#include "component/floor/FloorCatalog.h"
#include "component/floor/PairedDevices.h"
#include "component/floor/Pairing.h"
#include "host/http/HttpEndpoint.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace host {
class Session;
namespace settings {
class SettingsStore;
}
} // namespace host

namespace component::floor {

// What has come from one device since the server started.
struct Arrivals {
    int counts = 0;
    QDateTime last;
};

// The counting page and its JSON API, for phones and handheld scanners:
// pairing by code, look-ups, counts into the drop folder, camera frames
// decoded. Nothing but the page and pairing answers without a device's
// token ("Authorization: Bearer <token>").
class FloorApi {
public:
    // user: the login the devices paired here count for.
    FloorApi(host::Session& us, host::settings::SettingsStore& store, const QString& folder, const QString& user);

    static constexpr qsizetype LargestBody = 1024 * 1024;

    host::http::HttpReply handle(const host::http::HttpRequest& request);

    Pairing& pairing() { return m_pairing; }
    PairedDevices& devices() { return m_devices; }
    const QHash<QString, Arrivals>& arrivals() const { return m_arrivals; }
    const QString& folder() const { return m_intake.folder(); }
    // Called after counts were written, with the device's name and how many.
    std::function<void(const QString& device, int counts)> onCountsLanded;
    // Called after a device paired, with its name.
    std::function<void(const QString& device)> onPaired;
    // The server's certificate (PEM), offered at "/sertifikat.crt" so that
    // a device can install it and trust the server (a browser keeps the page
    // for use without a connection only for a server it trusts).
    void setCertificate(const QByteArray& pem) { m_certificate = pem; }

private:
    host::http::HttpReply pair(const QByteArray& body);
    host::http::HttpReply authorized(const host::http::HttpRequest& request, const PairedDevice& device);
    host::http::HttpReply item(const QString& code);
    host::http::HttpReply locations(const QString& storage);
    host::http::HttpReply counts(const QByteArray& body, const PairedDevice& device);
    host::http::HttpReply frame(const host::http::HttpRequest& request);

    host::Session& m_us;
    QString m_user;
    // The sheet reads a terminal's amounts in base units (its setting when the server started).
    bool m_countsInBaseUnit;
    Pairing m_pairing;
    PairedDevices m_devices;
    FloorCatalog m_catalog;
    CountIntake m_intake;
    QHash<QString, Arrivals> m_arrivals;
    QByteArray m_certificate;
};

} // namespace component::floor
