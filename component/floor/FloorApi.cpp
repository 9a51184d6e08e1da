/*
 * Answers each request from the counting page and its devices. handle refuses bodies over
 * LargestBody, then serves the certificate and the page files and lets pairing through. Every
 * other request goes on to authorized only when its bearer token names a paired device. authorized
 * routes by method and path to FloorCatalog look-ups, to CountIntake for counts and to the barcode
 * decoder for frames. Answers are JSON, and errors are an object with one Norwegian "error" text.
 */
#include "component/floor/FloorApi.h"

#include "component/floor/FloorPage.h"
#include "component/sheet/SheetSettings.h"
#include "host/barcode/Barcodes.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace component::floor {

namespace {

using host::http::HttpReply;
using host::http::HttpRequest;

// The 1 MB body limit is tighter than this cap: 4096 × 4096 needs 16 MB and gets 413 first, while
// 1024 × 1024 is exactly LargestBody and passes.
constexpr int LargestFrameSide = 4096;

HttpReply json(int status, const QJsonDocument& document)
{
    // Compact JSON marked no-store, so no answer, a pairing token included, is kept in a cache.
    return {status, "application/json; charset=utf-8", document.toJson(QJsonDocument::Compact), {{"Cache-Control", "no-store"}}};
}
HttpReply json(int status, const QJsonObject& object) { return json(status, QJsonDocument(object)); }
HttpReply json(const QJsonArray& array) { return json(200, QJsonDocument(array)); }

HttpReply failure(int status, const QString& message) { return json(status, QJsonObject{{"error", message}}); }

QJsonArray namedIds(const QList<NamedId>& list)
{
    QJsonArray out;
    for (const NamedId& n : list)
        out.append(QJsonObject{{"id", n.first}, {"name", n.second}});
    return out;
}

// The scheme is matched regardless of case and the rest is trimmed, so "Bearer abc " and "bearer
// abc" both give "abc". A header without the scheme gives an empty token.
QString bearerToken(const QByteArray& authorization)
{
    static const QByteArray scheme = "bearer ";
    if (!authorization.toLower().startsWith(scheme))
        return {};
    return QString::fromLatin1(authorization.mid(scheme.size()).trimmed());
}

// A raw value of three times Scale gives 3.0.
double unitsOf(const host::Amount& amount) { return double(amount.raw()) / double(host::Amount::Scale); }

} // namespace

// Members are built in declared order, so m_catalog exists before m_intake takes a reference to
// it. The base-unit setting is read once here: only "1" after trimming turns it on.
FloorApi::FloorApi(host::Session& us, host::settings::SettingsStore& store, const QString& folder, const QString& user)
    : m_us(us),
      m_user(user),
      m_countsInBaseUnit(store.read(sheet_settings::App, sheet_settings::GeneralSection, sheet_settings::BaseAmountKey,
                                    QStringLiteral("0")).trimmed() == QLatin1String("1")),
      m_pairing([&us] { return us.clock().now(); }),
      m_devices(store, us.database().identity()),
      m_catalog(us),
      m_intake(m_catalog, folder)
{
}

HttpReply FloorApi::handle(const HttpRequest& request)
{
    // Checked before anything else, the page and pairing included, so no oversized body is parsed.
    if (request.body.size() > LargestBody)
        return failure(413, QStringLiteral("Forespørselen er større enn 1 MB. Send færre tellinger om gangen."));
    try {
        // Served only after setCertificate. Over plain HTTP this path falls through to the page
        // files, which answer 404.
        if (request.method == "GET" && request.path == QLatin1String("/sertifikat.crt") && !m_certificate.isEmpty())
            return {200, "application/x-x509-ca-cert", m_certificate, {}};
        if (request.method == "GET" && !request.path.startsWith(QLatin1String("/api/"))) {
            const std::optional<HttpReply> page = pageFile(request.path);
            return page ? *page : failure(404, QStringLiteral("Siden finnes ikke."));
        }
        if (request.method == "POST" && request.path == QLatin1String("/api/pair"))
            return pair(request.body);
        // Every /api/ request but pairing, and every request that is not a GET, needs a paired
        // device's token.
        const std::optional<PairedDevice> device = m_devices.byToken(bearerToken(request.authorization));
        if (!device)
            return failure(401, QStringLiteral("Enheten er ikke paret. Par den med koden fra skrivebordet."));
        return authorized(request, *device);
    } catch (const std::exception& e) {
        return failure(500, host::describe(e));
    }
}

HttpReply FloorApi::authorized(const HttpRequest& request, const PairedDevice& device)
{
    const QString& path = request.path;
    if (request.method == "GET" && path == QLatin1String("/api/item"))
        return item(request.query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
    if (request.method == "GET" && path == QLatin1String("/api/storages"))
        return json(namedIds(m_catalog.storages()));
    if (request.method == "GET" && path == QLatin1String("/api/locations"))
        return locations(request.query.queryItemValue(QStringLiteral("storage")));
    if (request.method == "POST" && path == QLatin1String("/api/counts"))
        return counts(request.body, device);
    if (request.method == "POST" && path == QLatin1String("/api/frame"))
        return frame(request);
    return failure(404, QStringLiteral("Ukjent adresse: %1 %2").arg(QString::fromLatin1(request.method), path));
}

HttpReply FloorApi::pair(const QByteArray& body)
{
    // A body that is not a JSON object gives an empty object and so the 400 below.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    if (!o.value("code").isString() || !o.value("device").isString())
        return failure(400, QStringLiteral("Send {\"code\": \"123456\", \"device\": \"navn\"}."));
    const Pairing::Outcome outcome = m_pairing.tryCode(o.value("code").toString());
    // A locked pairing answers 429. Any other refusal answers 403. Both carry the reason from
    // pairingRefusal.
    if (outcome == Pairing::Outcome::Locked)
        return failure(429, pairingRefusal(outcome));
    if (outcome != Pairing::Outcome::Paired)
        return failure(403, pairingRefusal(outcome));
    QString name;
    // The token is issued for m_user, not for anything the device sends. pair fills in name, which
    // the reply and onPaired report.
    const QString token = m_devices.pair(o.value("device").toString(), m_user, m_us.clock().now(), name);
    if (onPaired)
        onPaired(name);
    return json(200, QJsonObject{{"token", token}, {"user", m_user}, {"device", name}});
}

HttpReply FloorApi::item(const QString& code)
{
    const std::optional<FloorItem> found = m_catalog.item(code);
    if (!found)
        return failure(404, QStringLiteral("Varen «%1» finnes ikke.").arg(code.trimmed()));
    QJsonArray units;
    for (const FloorUnit& u : found->units)
        units.append(QJsonObject{{"unit", u.name}, {"factor", unitsOf(u.factor)}});
    return json(200, QJsonObject{{"item", found->number}, {"name", found->name}, {"unit", found->own.name}, {"units", units}});
}

HttpReply FloorApi::locations(const QString& storage)
{
    bool ok = false;
    // A storage that is not an integer, is zero or below, or is not found gives 404 rather than an
    // empty list.
    const qint32 id = storage.toInt(&ok);
    if (!ok || !m_catalog.hasStorage(id))
        return failure(404, QStringLiteral("Lageret «%1» finnes ikke.").arg(storage));
    return json(namedIds(m_catalog.locations(id)));
}

HttpReply FloorApi::counts(const QByteArray& body, const PairedDevice& device)
{
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    if (!o.value("counts").isArray())
        return failure(400, QStringLiteral("Send {\"counts\": [...]}."));
    BatchAnswer answer;
    // Landed is the growth of the intake's id set, so a count whose id landed before adds nothing.
    // MalformedBatch gives 400; any other exception is left to handle.
    const qsizetype before = m_intake.landed();
    try {
        answer = m_intake.take(o.value("counts").toArray(), {device.name, device.user}, m_countsInBaseUnit, m_us.clock().now());
    } catch (const MalformedBatch&) {
        return failure(400, QStringLiteral("Hver telling må være et objekt med en id."));
    }
    const int landed = int(m_intake.landed() - before);
    if (landed > 0) {
        Arrivals& a = m_arrivals[device.name];
        a.counts += landed;
        a.last = m_us.clock().now();
        if (onCountsLanded)
            onCountsLanded(device.name, landed);
    }
    QJsonArray rejected;
    for (const auto& [id, reason] : answer.rejected)
        rejected.append(QJsonObject{{"id", id}, {"reason", reason}});
    return json(200, QJsonObject{{"accepted", QJsonArray::fromStringList(answer.accepted)}, {"rejected", rejected}});
}

HttpReply FloorApi::frame(const HttpRequest& request)
{
    // A missing or non-numeric side reads as 0 and is refused. The body must hold one brightness
    // byte per pixel, so 640 × 480 needs 307200 bytes.
    const int width = request.query.queryItemValue(QStringLiteral("width")).toInt();
    const int height = request.query.queryItemValue(QStringLiteral("height")).toInt();
    if (width <= 0 || height <= 0 || width > LargestFrameSide || height > LargestFrameSide
        || qint64(width) * height != request.body.size())
        return failure(400, QStringLiteral("Bildet må være width × height byte med lysstyrke."));
    return json(200, QJsonObject{{"code", host::barcode::decodeFrame(request.body, width, height)}});
}

} // namespace component::floor
