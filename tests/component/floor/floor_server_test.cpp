/*
 * Tests the floor server end to end over real sockets: pairing by a one-time code with lockout and
 * expiry, bearer-token checks, item and location lookup, count batches written as CSV rows into a
 * drop folder, body limits, barcode frame decoding and TLS certificate handling. The fixture fills
 * options in its constructor; a test may change them before start(), which builds the server and a
 * client on the port it got. pairDevice() must follow start() before any call that needs a token,
 * and again after a restart.
 */
#include "component/floor/FloorServer.h"
#include "component/floor/Pairing.h"
#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/FloorClient.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/TestFolders.h"

#include <BitMatrix.h>
#include <MultiFormatWriter.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using component::floor::FloorServer;
using component::floor::FloorServerOptions;
using component::floor::Pairing;
using fixtures::Answer;
using fixtures::FloorClient;

// "Skanner 1" is the device name later checked in the stored settings, in written rows and when
// revoking.
QByteArray pairBody(const QString& code, const QString& device = QStringLiteral("Skanner 1"))
{
    return QJsonDocument(QJsonObject{{"code", code}, {"device", device}}).toJson();
}

// item and amount are JSON values so a test can send an EAN or a decimal comma string; storage is
// always 1 and the timestamp fixed.
QJsonObject count(const QString& id, const QJsonValue& item, const QJsonValue& amount, qint32 location = 1)
{
    return {{"id", id},         {"item", item},  {"storage", 1},
            {"location", location}, {"count", amount}, {"unit", ""}, {"counted_at", "2024-05-06T14:00:00+02:00"}};
}

QByteArray batch(const QJsonArray& counts) { return QJsonDocument(QJsonObject{{"counts", counts}}).toJson(); }

// The server on a free port of 127.0.0.1 over plain HTTP, the small company,
// settings and a drop folder of the test's own; one device paired.
class FloorServerTest : public fixtures::CompanyTest {
protected:
    FloorServerTest()
    {
        options.address = QHostAddress::LocalHost;
        // Port 0 lets the system choose a free port, read back through server->port().
        options.port = 0;
        options.plainHttp = true;
        options.folder = drop.path();
        options.user = QStringLiteral("tester");
    }
    void start()
    {
        server = std::make_unique<FloorServer>(us(), store, options);
        // A new client is made too, since a restarted server may listen on another port.
        client = std::make_unique<FloorClient>(QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
    }
    void pairDevice()
    {
        const Answer paired = client->post("/api/pair", pairBody(server->api().pairing().code()));
        ASSERT_EQ(paired.status, 200) << paired.body.toStdString();
        // Every later request from this client carries the token.
        client->token = paired.json()["token"].toString();
    }
    QStringList writtenRows() const
    {
        QStringList rows;
        for (const QString& name : QDir(drop.path()).entryList({"*.csv"}, QDir::Files)) {
            QFile file(QDir(drop.path()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            // Rows of all CSV files are joined in listing order; mid(1) drops each file's header
            // line.
            rows += QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(1);
        }
        return rows;
    }

    fixtures::SettingsFolder settings;
    host::settings::SettingsStore store;
    QTemporaryDir drop;
    FloorServerOptions options;
    std::unique_ptr<FloorServer> server;
    std::unique_ptr<FloorClient> client;
};

TEST_F(FloorServerTest, PairingTakesTheRightCodeOnceAndRefusesWrongAndExpiredOnes)
{
    start();
    const QString code = server->api().pairing().code();
    // A code differing from the real one is always wrong.
    EXPECT_EQ(client->post("/api/pair", pairBody("000000" == code ? "111111" : "000000")).status, 403);
    const Answer paired = client->post("/api/pair", pairBody(code));
    ASSERT_EQ(paired.status, 200);
    EXPECT_EQ(paired.json()["user"].toString(), "tester");
    EXPECT_EQ(paired.json()["token"].toString().size(), 43);
    // Used once: the same code pairs no second device.
    EXPECT_EQ(client->post("/api/pair", pairBody(code)).status, 403);
    // Only the token's hash is kept.
    QFile file(store.filePath("Mobiltelling"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(stored.contains(paired.json()["token"].toString()));
    EXPECT_TRUE(stored.contains("Skanner 1"));

    // A fresh code, issued after the first one was used.
    const QString next = server->api().pairing().code();
    // Moving the clock ValidSeconds past the fixed company time makes that code expire.
    us().clock().setFixed(fixtures::Company::now().addSecs(Pairing::ValidSeconds));
    const Answer expired = client->post("/api/pair", pairBody(next));
    EXPECT_EQ(expired.status, 403);
    EXPECT_TRUE(expired.json()["error"].toString().contains("utløpt"));
}

TEST_F(FloorServerTest, FiveWrongCodesLockPairingForAMinute)
{
    start();
    const QString code = server->api().pairing().code();
    const QString wrong = code == "000000" ? "111111" : "000000";
    // WrongBeforeLock wrong tries lock pairing, so even the right code then gets 429 until
    // LockSeconds have passed.
    for (int i = 0; i < Pairing::WrongBeforeLock; ++i)
        EXPECT_EQ(client->post("/api/pair", pairBody(wrong)).status, 403) << i;
    EXPECT_EQ(client->post("/api/pair", pairBody(code)).status, 429);
    us().clock().setFixed(fixtures::Company::now().addSecs(Pairing::LockSeconds));
    EXPECT_EQ(client->post("/api/pair", pairBody(code)).status, 200);
}

TEST_F(FloorServerTest, WithoutATokenOrAfterRevokingEveryRequestIs401)
{
    start();
    for (const char* path : {"/api/storages", "/api/item?code=1001", "/api/locations?storage=1"})
        EXPECT_EQ(client->get(path).status, 401) << path;
    EXPECT_EQ(client->post("/api/counts", batch({count("a", "1001", 1)})).status, 401);
    // The root page needs no token.
    EXPECT_EQ(client->get("/").status, 200);
    pairDevice();
    EXPECT_EQ(client->get("/api/storages").status, 200);
    // Revoking by device name makes its token fail at once.
    ASSERT_TRUE(server->api().devices().revoke("Skanner 1"));
    EXPECT_EQ(client->get("/api/storages").status, 401);
}

TEST_F(FloorServerTest, AnItemIsFoundByItsEanWithEveryUnit)
{
    start();
    pairDevice();
    const Answer item = client->get("/api/item?code=7038010000012");
    ASSERT_EQ(item.status, 200);
    // Units and factors come in the order the server lists them; KRT is the item's own unit.
    EXPECT_EQ(item.json(),
              QJsonDocument(QJsonObject{{"item", "1002"},
                           {"name", "Melk lett 1 l"},
                           {"unit", "KRT"},
                           {"units", QJsonArray{QJsonObject{{"unit", "KRT"}, {"factor", 12}},
                                                QJsonObject{{"unit", "STK"}, {"factor", 1}},
                                                QJsonObject{{"unit", "Pall"}, {"factor", 720}}}}}))
        << item.body.toStdString();
    // An unknown code gives 404 rather than an empty item.
    EXPECT_EQ(client->get("/api/item?code=4711").status, 404);
    const Answer locations = client->get("/api/locations?storage=2");
    EXPECT_EQ(locations.json().array(), (QJsonArray{QJsonObject{{"id", 4}, {"name", "K-01"}}}));
}

TEST_F(FloorServerTest, AResentBatchLandsOnceAndABadCountIsRejectedAlone)
{
    start();
    pairDevice();
    QJsonObject pallet = count("u-6", "1002", 1, 2);
    pallet["unit"] = "Pall";
    QJsonObject unknownUnit = count("u-7", "1002", 1, 2);
    unknownUnit["unit"] = "Tonn";
    // Seven counts: u-3 is negative, u-4 an unknown item, u-5 at location 4, which storage 1
    // lacks, and u-7 in a unit the item lacks; the other three are accepted.
    const QByteArray counts = batch({count("u-1", "1001", 3), count("u-2", "7038010000012", "2,5", 2),
                                     count("u-3", "1001", -1), count("u-4", "4711", 1), count("u-5", "1001", 1, 4),
                                     pallet, unknownUnit});
    const Answer first = client->post("/api/counts", counts);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_EQ(first.json()["accepted"].toArray(), (QJsonArray{"u-1", "u-2", "u-6"}));
    const QJsonArray rejected = first.json()["rejected"].toArray();
    ASSERT_EQ(rejected.size(), 4);
    EXPECT_EQ(rejected[0]["id"].toString(), "u-3");
    EXPECT_TRUE(rejected[0]["reason"].toString().contains("mindre enn 0")) << rejected[0]["reason"].toString().toStdString();
    EXPECT_EQ(rejected[1]["reason"].toString(), "Varen «4711» finnes ikke.");
    EXPECT_EQ(rejected[2]["reason"].toString(), "Lokasjonen «4» finnes ikke på lager 1.");
    EXPECT_EQ(rejected[3]["reason"].toString(), "Varen 1002 har ikke enheten «Tonn».");
    const QStringList rows = writtenRows();
    ASSERT_EQ(rows.size(), 3);
    // Fields are id, item, amount, storage, location name, device and user.
    EXPECT_TRUE(rows[0].startsWith("u-1;1001;3;1;A-01;Skanner 1;tester;")) << rows[0].toStdString();
    // 2,5 KRT in the item's own unit, as the sheet reads a terminal's count.
    EXPECT_TRUE(rows[1].startsWith("u-2;1002;2,5;1;A-02;")) << rows[1].toStdString();
    // A pallet is 720 STK, 60 KRT.
    EXPECT_TRUE(rows[2].startsWith("u-6;1002;60;1;A-02;")) << rows[2].toStdString();

    // A resent batch reports the same ids accepted but writes no row twice.
    EXPECT_EQ(client->post("/api/counts", counts).json()["accepted"].toArray(), (QJsonArray{"u-1", "u-2", "u-6"}));
    EXPECT_EQ(writtenRows().size(), 3);
    // Also after a restart of the server: the ids are read back from the files.
    server.reset();
    start();
    pairDevice();
    EXPECT_EQ(client->post("/api/counts", counts).json()["accepted"].toArray(), (QJsonArray{"u-1", "u-2", "u-6"}));
    EXPECT_EQ(writtenRows().size(), 3);
}

TEST_F(FloorServerTest, ABodyOverOneMegabyteIs413AndOneOfTheWrongShape400)
{
    start();
    pairDevice();
    // One byte over 1 MiB.
    EXPECT_EQ(client->post("/api/counts", QByteArray(1024 * 1024 + 1, ' ')).status, 413);
    // Not JSON, counts not an array, an element not an object, an object lacking most fields.
    for (const QByteArray body : {QByteArray("nonsense"), QByteArray("{\"counts\": 3}"), QByteArray("{\"counts\": [1]}"),
                                  QByteArray("{\"counts\": [{\"item\": \"1001\"}]}")})
        EXPECT_EQ(client->post("/api/counts", body).status, 400) << body.toStdString();
    EXPECT_EQ(writtenRows().size(), 0);
}

TEST_F(FloorServerTest, ACameraFrameWithAnEan13IsDecoded)
{
    start();
    pairDevice();
    const ZXing::BitMatrix bars =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(10).encode(std::string("7038010000010"), 300, 80);
    // One byte per pixel, row by row: white 255, bars 0; width and height travel in the query.
    QByteArray frame(bars.width() * bars.height(), char(255));
    for (int y = 0; y < bars.height(); ++y)
        for (int x = 0; x < bars.width(); ++x)
            if (bars.get(x, y))
                frame[y * bars.width() + x] = 0;
    const Answer decoded =
        client->post(QStringLiteral("/api/frame?width=%1&height=%2").arg(bars.width()).arg(bars.height()), frame);
    ASSERT_EQ(decoded.status, 200) << decoded.body.toStdString();
    EXPECT_EQ(decoded.json()["code"].toString(), "7038010000010");
    // A 10 x 10 frame needs 100 bytes, so 99 is refused.
    EXPECT_EQ(client->post("/api/frame?width=10&height=10", QByteArray(99, 'x')).status, 400);
}

TEST_F(FloorServerTest, OverTlsTheSelfSignedCertificateIsMadeOnceWithAPrivateKey)
{
    options.plainHttp = false;
    start();
    // Certificate and key are kept in this folder under the settings root.
    const QString folder = QDir(store.root()).filePath("mobiltelling");
    const QFileDevice::Permissions key = QFile::permissions(folder + "/server.key");
    EXPECT_TRUE(key.testFlag(QFileDevice::ReadOwner));
    // Nobody but its owner reads the key.
    EXPECT_EQ(key & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
    const QList<QSslCertificate> certificate = QSslCertificate::fromPath(folder + "/server.crt");
    ASSERT_EQ(certificate.size(), 1);
    // The fingerprint is the SHA-256 of the certificate as upper-case hex pairs joined by colons.
    EXPECT_EQ(server->fingerprint(), certificate[0].digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    // This client trusts only the written certificate, so pairing succeeds only if the server
    // presents it.
    FloorClient phone(QStringLiteral("https://127.0.0.1:%1").arg(server->port()), certificate);
    EXPECT_EQ(phone.post("/api/pair", pairBody(server->api().pairing().code())).status, 200);
    // Offered for a device to install.
    EXPECT_EQ(QSslCertificate(phone.get("/sertifikat.crt").body), certificate[0]);
    const QString fingerprint = server->fingerprint();
    server.reset();
    start();
    // A restart reuses the files rather than making a new certificate.
    EXPECT_EQ(server->fingerprint(), fingerprint);
}

TEST_F(FloorServerTest, PlainHttpIsRefusedOffTheLoopback)
{
    // Plain HTTP on any address other than loopback makes the constructor throw.
    options.address = QHostAddress::AnyIPv4;
    EXPECT_THROW(start(), host::Error);
}

} // namespace
