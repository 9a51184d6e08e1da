/*
 * Measures mobile counting end to end: twenty devices post counts in batches to a floor server on
 * a copy of the company, over HTTP or TLS, and what the server leaves in its folder is then taken
 * into the count sheet. devicesFor spreads the rows over the devices, sendAll runs one thread per
 * device through send and exchange while the server answers on the main event loop, and
 * takeIntoSheet times the intake. The same rows, written as drop files into a second copy, give
 * the terminal import's time to compare with.
 */
#include "app/ConsoleSheet.h"
#include "bench/Bench.h"
#include "bench/ImportLookups.h"
#include "bench/SheetOnCopy.h"
#include "component/floor/FloorServer.h"
#include "component/import/ImportLog.h"
#include "component/import/TerminalAnswers.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/TerminalSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using bench::FileRow;

constexpr int Devices = 20;
constexpr int BatchSize = 50;

// One device's part of the run: its token, its batches, and what came back.
struct Device {
    QByteArray token;
    std::vector<QByteArray> batches;
    std::vector<double> seconds; // the answer time of each batch
    // Lengths of the accepted arrays, summed over this device's answers.
    int accepted = 0;
    // Set on the first failed exchange, which ends this device's sending and makes sendAll throw.
    QString error;
};

// Where the devices connect, and the certificate they trust over TLS.
struct Target {
    quint16 port = 0;
    QList<QSslCertificate> trusted; // empty: plain HTTP
};

// One HTTP/1.1 exchange on a kept connection; the answer's body, empty on failure.
QByteArray exchange(QSslSocket& socket, const Target& target, const QByteArray& token, const QByteArray& body)
{
    // The socket is kept between calls, so only a device's first batch, or one after the
    // connection dropped, pays for connecting and the handshake, and that cost lands in its
    // measured time.
    if (socket.state() != QAbstractSocket::ConnectedState) {
        if (target.trusted.isEmpty()) {
            socket.connectToHost(QHostAddress::LocalHost, target.port);
            if (!socket.waitForConnected(5000))
                return {};
        } else {
            QSslConfiguration tls = socket.sslConfiguration();
            tls.setCaCertificates(target.trusted);
            socket.setSslConfiguration(tls);
            socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), target.port);
            if (!socket.waitForEncrypted(10000))
                return {};
        }
    }
    socket.write("POST /api/counts HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                 "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                 body);
    QByteArray in;
    qsizetype headerEnd = -1;
    qsizetype length = -1;
    // Before the header end is seen both markers are -1, so reading goes on; after that it stops
    // once the body is whole. With the header end at index 100 and Content-Length 30, the body is
    // bytes 104 to 133, so 134 bytes must be in.
    while (headerEnd < 0 || in.size() < headerEnd + 4 + length) {
        if (!socket.waitForReadyRead(60000))
            return {};
        in += socket.readAll();
        if (headerEnd < 0 && (headerEnd = in.indexOf("\r\n\r\n")) >= 0) {
            const qsizetype at = in.toLower().indexOf("content-length:");
            // The value follows the 15 characters of the lowercased 'content-length:' up to the
            // line end; no such header means an empty body, which send treats as a failure.
            length = at < 0 ? 0 : in.mid(at + 15, in.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
    }
    return in.mid(headerEnd + 4, length);
}

void send(Device& device, const Target& target)
{
    QSslSocket socket;
    for (const QByteArray& batch : device.batches) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray answer = exchange(socket, target, device.token, batch);
        device.seconds.push_back(timer.nsecsElapsed() / 1e9);
        if (answer.isEmpty()) {
            device.error = QStringLiteral("ingen svar fra tjeneren");
            return;
        }
        // An answer without an accepted array adds nothing, which shows up later as a total short
        // of n.
        device.accepted += int(QJsonDocument::fromJson(answer)[QLatin1String("accepted")].toArray().size());
    }
}

// The rows as devices send them: location ids for names, in batches.
std::vector<Device> devicesFor(host::Session& us, const std::vector<FileRow>& rows)
{
    QHash<QString, qint32> locationIds;
    // Keyed by storage id and location name joined with '|', as each row's pair is joined below;
    // an unknown location gets id 0 from value().
    for (const QVariantList& r : us.db().select(QStringLiteral("select id, lagerid, navn from c..varelokasjon")).rows)
        locationIds.insert(r.value(1).toString() + QLatin1Char('|') + r.value(2).toString(), qint32(r.value(0).toLongLong()));
    std::vector<Device> devices(Devices);
    QJsonArray batch;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FileRow& row = rows[i];
        batch.append(QJsonObject{{"id", QStringLiteral("bench-%1").arg(i)},
                                 {"item", row.item},
                                 {"storage", row.storage.toInt()},
                                 {"location", locationIds.value(row.storage + QLatin1Char('|') + row.location)},
                                 {"count", row.count},
                                 {"unit", ""},
                                 {"counted_at", "2024-05-06T12:00:00Z"}});
        // A batch closes at 50 rows or at the last row, and batch k goes to device k mod 20: 32000
        // rows make 640 batches, 32 per device, and with 32010 rows the short batch 640 goes to
        // device 0.
        if (batch.size() == BatchSize || i + 1 == rows.size()) {
            devices[(i / BatchSize) % Devices].batches.push_back(
                QJsonDocument(QJsonObject{{"counts", batch}}).toJson(QJsonDocument::Compact));
            batch = QJsonArray();
        }
    }
    return devices;
}

struct Sent {
    double seconds = 0;
    double p99 = 0;
};

// Every device sends its batches on its own connection and thread, while
// the server answers on this thread's event loop.
Sent sendAll(std::vector<Device>& devices, const Target& target, int n)
{
    std::atomic<int> done = 0;
    std::vector<std::thread> threads;
    QElapsedTimer timer;
    timer.start();
    for (Device& d : devices)
        threads.emplace_back([&d, &target, &done] {
            send(d, target);
            ++done;
        });
    // The server answers on this thread's event loop, so this thread can't block in join while
    // devices send; a 2 ms timer quits the loop once every device has counted itself done, which
    // can add up to one poll to the wall time.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done == int(devices.size()))
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (std::thread& t : threads)
        t.join();
    std::vector<double> answers;
    int accepted = 0;
    for (const Device& d : devices) {
        if (!d.error.isEmpty())
            throw host::Error(d.error);
        accepted += d.accepted;
        answers.insert(answers.end(), d.seconds.begin(), d.seconds.end());
    }
    if (accepted != n)
        throw host::Error(QStringLiteral("Tjeneren tok %1 av %2 tellinger").arg(accepted).arg(n));
    std::sort(answers.begin(), answers.end());
    // Nearest-rank 99th percentile of all batch times: 640 times give index min(639, 633) = 633.
    return {seconds, answers[std::min(answers.size() - 1, size_t(double(answers.size()) * 0.99))]};
}

// The drop folder's counts into the sheet through the terminal import.
double takeIntoSheet(bench::SheetOnCopy& run, const QString& folder, int n)
{
    // The settings reach the import only through the store, so they are saved before it runs.
    host::terminal::TerminalSettings settings;
    settings.folder = folder;
    settings.settleSeconds = 0;
    host::settings::SettingsStore store;
    settings.save(store);
    component::frmCount& sheet = run.console().sheet();
    sheet.p_SetDoubleCountHandling(QStringLiteral("merge"));
    component::TerminalAnswers answers;
    // Both questions the import may ask are answered without a dialog: duplicates with Yes, the
    // storage question with 0.
    answers.duplicates = [](component::SheetContext&) { return component::MsgAnswer::Yes; };
    answers.storage = [](component::SheetContext&) { return qint32(0); };
    QElapsedTimer timer;
    timer.start();
    const component::ImportOutcome outcome = sheet.p_HandTerminal(answers);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Any failure or rejection, or a line count other than n, throws rather than report a time.
    if (outcome.failed || outcome.rejected > 0 || sheet.lines().RowCount() != n)
        throw host::Error(QStringLiteral("Innlesingen tok %1 av %2 rader").arg(outcome.accepted()).arg(n));
    return seconds;
}

int runFloorBench(const app::Arguments& args)
{
    const QString company = args.value(QStringLiteral("db"));
    const int n = int(args.number(QStringLiteral("lines"), 1, component::SheetLines::MaxLines));
    std::vector<FileRow> rows;
    Sent sent;
    double floorIntake = 0;
    {
        // Each run gets its own copy of the company for the length of its block, so the terminal
        // run starts without the floor run's lines.
        bench::SheetOnCopy run(company);
        host::Session& us = run.console().us();
        rows = bench::pickRows(us, n);
        const QString folder = run.filePath(QStringLiteral("mobil"));
        QDir().mkpath(folder);
        host::settings::SettingsStore store;
        component::floor::FloorServerOptions options;
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        const bool tls = args.isSet(QStringLiteral("tls"));
        options.plainHttp = !tls;
        options.folder = folder;
        options.user = QStringLiteral("bench");
        std::vector<Device> devices = devicesFor(us, rows);
        {
            // The server exists only in this block, so the intake below runs after it is gone.
            component::floor::FloorServer server(us, store, options);
            for (int d = 0; d < Devices; ++d) {
                QString name;
                // Each device is paired under its own name for a token that exchange sends as a
                // Bearer header.
                devices[size_t(d)].token =
                    server.api().devices().pair(QStringLiteral("Skanner %1").arg(d + 1), options.user, us.clock().now(), name).toLatin1();
            }
            Target target{server.port(), {}};
            if (tls)
                target.trusted = QSslCertificate::fromPath(QDir(store.root()).filePath(QStringLiteral("mobiltelling/server.crt")));
            sent = sendAll(devices, target, n);
        }
        floorIntake = takeIntoSheet(run, folder, n);
    }
    double terminal = 0;
    {
        bench::SheetOnCopy run(company);
        const QString folder = run.filePath(QStringLiteral("terminal"));
        // The same rows split into four files give the terminal baseline for the floor intake.
        bench::writeDropFolder(folder, rows, 4);
        terminal = takeIntoSheet(run, folder, n);
    }
    bench::report(QStringLiteral("floor.accept"), n, sent.seconds);
    QTextStream(stdout) << "floor.p99 " << QString::number(sent.p99 * 1000, 'f', 1) << " ms (" << Devices << " enheter, "
                        << BatchSize << " per sending, " << (args.isSet(QStringLiteral("tls")) ? "TLS" : "HTTP") << ")"
                        << Qt::endl;
    // Beside the terminal import of the same rows, from a few files; held to 1.5.
    bench::report(QStringLiteral("floor.sheet"), n, floorIntake);
    bench::report(QStringLiteral("floor.terminal"), n, terminal);
    QTextStream(stdout) << "floor.sheet.ratio " << QString::number(floorIntake / terminal, 'f', 2) << Qt::endl;
    return 0;
}

const app::CommandRegistrar registrar({
    QStringLiteral("bench floor"),
    QStringLiteral("Måler mobiltelling: 20 enheter sender tellinger til tjeneren, og tellingene tas inn i arket"),
    {QCommandLineOption(QStringLiteral("db"), QStringLiteral("et SQLite-firma som kopieres"), QStringLiteral("FIRMA")),
     QCommandLineOption(QStringLiteral("lines"), QStringLiteral("antall tellinger"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("tls"), QStringLiteral("enhetene sender over TLS (ellers vanlig HTTP)"))},
    {QStringLiteral("db")},
    {},
    runFloorBench,
});

} // namespace
