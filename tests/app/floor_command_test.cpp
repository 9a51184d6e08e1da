/*
 * Checks the serve and devices commands of the phone counting service, and runs a short floor
 * benchmark. In the main test, serve is started in the background and addressAndCode reads its
 * output until the pairing code appears. A FloorClient then pairs with that code and posts counts,
 * and devices lists and then revokes the phone. Finally the terminal command takes the CSV files
 * that serve left in the drop folder. The fixture uses a smaller company than the other tests and
 * gives each test its own settings, temporary and drop folders.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/FloorClient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

class FloorCommands : public ::testing::Test {
protected:
    FloorCommands() : company(60, 300) {}

    // The address and pairing code "serve" prints, once it has printed them.
    std::pair<QString, QString> addressAndCode(QProcess& serve)
    {
        QString out;
        // Static, so each pattern is compiled once for all calls.
        static const QRegularExpression code(QStringLiteral("Kode for paring: (\\d{6})"));
        // Captures everything up to the first slash that follows the prefix; FloorClient is built
        // from this.
        static const QRegularExpression address(QStringLiteral("Mobiltelling på (\\S+)/"));
        // Polls at most 100 times, waiting up to 100 ms each, so about ten seconds. If the code
        // never shows, both returned strings are empty and the caller's ASSERT stops the test.
        for (int i = 0; i < 100 && !code.match(out).hasMatch(); ++i) {
            serve.waitForReadyRead(100);
            out += QString::fromUtf8(serve.readAllStandardOutput());
        }
        return {address.match(out).captured(1), code.match(out).captured(1)};
    }

    fixtures::Company company;
    QTemporaryDir settings;
    QTemporaryDir temp;
    QTemporaryDir drop;
    apptest::Program storagecount{company.path(), settings.path(), temp.path(), 120000};
};

TEST_F(FloorCommands, BadUsageIsRefusedWithTheReason)
{
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"serve", "--plain-http", "--listen", "0.0.0.0:0", "--folder", drop.path()}, "lokal adresse"},
        {{"serve", "--listen", "nowhere:x", "--folder", drop.path()}, "--listen må være"},
        {{"serve", "--folder", drop.path() + "/mangler", "--plain-http"}, "finnes ikke"},
        {{"serve", "--port", "1"}, "--port"},
        {{"devices", "--revoke", "Ingen slik"}, "Ingen paret enhet heter «Ingen slik»"},
        {{"devices", "--all"}, "--all"},
    };
    for (const auto& c : cases) {
        const Outcome run = storagecount(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    // The free apptest::storagecount is used here, not the fixture's program; both help pages must
    // list --db.
    for (const char* command : {"serve", "devices"}) {
        const Outcome help = apptest::storagecount({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.contains("--db")) << help.out.toStdString();
    }
}

// A phone pairs with the code "serve" prints and sends counts; the file they
// land in is taken by the hand-terminal import, and the device can be revoked.
TEST_F(FloorCommands, CountsSentToServeAreTakenByTheTerminalCommand)
{
    // Two positions with a location above 0 whose item's lagertype is not 3, in id order, so the
    // counts refer to real positions.
    const auto rows = company.select(
        "select top 2 v.vareident, v.lager, v.lokasjonid from c..varelager v inner join c..varer i on i.varenr = v.vareident"
        " where i.lagertype <> 3 and v.lokasjonid > 0 order by v.id");
    ASSERT_EQ(rows.rows.size(), 2u);
    // Port 0 lets the system pick a free port; the address actually used is read from serve's
    // output.
    const auto serve = storagecount.start({"serve", "--plain-http", "--listen", "127.0.0.1:0", "--folder", drop.path()});
    const auto [address, code] = addressAndCode(*serve);
    ASSERT_FALSE(code.isEmpty()) << serve->readAllStandardError().toStdString();

    fixtures::FloorClient phone(address);
    const fixtures::Answer paired = phone.post("/api/pair", QJsonDocument(QJsonObject{{"code", code}, {"device", "Lager-mobil"}}).toJson());
    ASSERT_EQ(paired.status, 200);
    // The token from pairing authorises the later requests.
    phone.token = paired.json()["token"].toString();
    QJsonArray counts;
    // The two counts are 4 and 5, each with an id of its own.
    for (int i = 0; i < 2; ++i)
        counts.append(QJsonObject{{"id", QStringLiteral("id-%1").arg(i)},
                                  {"item", rows.rows[size_t(i)][0].toString()},
                                  {"storage", rows.rows[size_t(i)][1].toInt()},
                                  {"location", rows.rows[size_t(i)][2].toInt()},
                                  {"count", 4 + i},
                                  {"unit", ""},
                                  {"counted_at", "2024-05-06T13:00:00Z"}});
    const fixtures::Answer sent = phone.post("/api/counts", QJsonDocument(QJsonObject{{"counts", counts}}).toJson());
    ASSERT_EQ(sent.json()["accepted"].toArray().size(), 2) << sent.body.toStdString();

    const Outcome listed = storagecount({"devices"});
    // The tab after the name keeps a longer device name from matching.
    EXPECT_TRUE(listed.out.contains("Lager-mobil\t")) << listed.out.toStdString();
    EXPECT_EQ(storagecount({"devices", "--revoke", "Lager-mobil"}).exitCode, 0);
    // After the revoke, the same token is answered with 401.
    EXPECT_EQ(phone.get("/api/storages").status, 401);
    // serve must stop on terminate and still exit with 0.
    serve->terminate();
    ASSERT_TRUE(serve->waitForFinished(10000));
    EXPECT_EQ(serve->exitCode(), 0) << serve->readAllStandardError().toStdString();

    // Older than the folder's settle time, as a file written a while ago.
    for (const QString& name : QDir(drop.path()).entryList({"*.csv"}, QDir::Files)) {
        QFile file(QDir(drop.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Backdating the modification time by 60 seconds makes the files look settled, so the
        // terminal command takes them instead of waiting.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    // Both counts are approved and the CSV files are taken out of the drop folder.
    const Outcome taken = storagecount({"terminal", "--folder", drop.path(), "--double-count", "merge"});
    ASSERT_EQ(taken.exitCode, 0) << taken.out.toStdString() << taken.err.toStdString();
    EXPECT_TRUE(taken.out.contains("Linjer som ble godkjent:\t2")) << taken.out.toStdString();
    EXPECT_TRUE(QDir(drop.path()).entryList({"*.csv"}, QDir::Files).isEmpty());
}

// A small run of the benchmark: every count accepted and taken into the sheet.
TEST(FloorBench, AFewHundredCountsAreAcceptedAndTakenIntoTheSheet)
{
    QTemporaryDir dir;
    const QString company = dir.filePath("company.sqlite");
    // Builds a demo company in a SQLite file of its own, then runs the benchmark on it with 260
    // lines.
    ASSERT_EQ(apptest::storagecount({"demo", "--positions", "600", "--movements", "1200", "--db", company}).exitCode, 0);
    const Outcome run = apptest::storagecount({"bench", "floor", "--db", company, "--lines", "260"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The trailing space makes each key match only when a value follows it.
    for (const char* line : {"floor.accept 260 ", "floor.p99 ", "floor.sheet 260 ", "floor.terminal 260 ", "floor.sheet.ratio "})
        EXPECT_TRUE(run.out.contains(QLatin1String(line))) << line << "\n" << run.out.toStdString();
}

} // namespace
