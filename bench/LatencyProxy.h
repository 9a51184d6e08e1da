#pragma once
#include <QString>
#include <atomic>
#include <thread>

namespace bench {

// A stand-in for the network between a desk and the database server: listens
// on loopback and forwards each connection to the server, holding every
// chunk for delayMs in each direction, so that a round trip costs what it
// costs across a warehouse network. Runs on a thread of its own while the
// bench blocks in the database client.
class LatencyProxy {
public:
    // The server: a Unix socket (its full path) or "host:port".
    LatencyProxy(const QString& server, int delayMs);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy&) = delete;
    LatencyProxy& operator=(const LatencyProxy&) = delete;

    // The loopback port to connect to.
    int port() const { return m_port; }

private:
    void serve();

    QString m_server;
    int m_delayMs;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace bench
