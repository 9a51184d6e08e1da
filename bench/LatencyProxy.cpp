/*
 * Passes traffic between clients and one server through a loopback port, holding each chunk in
 * either direction for a fixed delay before passing it on. The constructor binds the listener and
 * starts a thread running serve until the destructor sets the stop flag; serve polls the listener
 * and every open connection, opens a server connection per accepted client, queues what it reads
 * with its due time and forwards what has come due. All connection state lives in that thread.
 */
#include "bench/LatencyProxy.h"

#include "host/core/Error.h"

#include <arpa/inet.h>
#include <chrono>
#include <deque>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

int connectTo(const QString& server)
{
    // A server starting with '/' is a Unix socket path, anything else host:port.
    if (server.startsWith(QLatin1Char('/'))) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = server.toUtf8();
        // The path must leave room for the terminating zero that the zeroed address supplies.
        if (size_t(path.size()) >= sizeof(address.sun_path))
            return -1;
        std::copy(path.begin(), path.end(), address.sun_path);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    // Split at the last colon, so the host part may itself contain colons.
    const QByteArray host = server.section(QLatin1Char(':'), 0, -2).toUtf8();
    const QByteArray port = server.section(QLatin1Char(':'), -1).toUtf8();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return -1;
    int fd = ::socket(found->ai_family, SOCK_STREAM, 0);
    if (::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        // Nagle's batching is off so small writes aren't held back on top of the delay.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
    return fd;
}

// One direction of a connection: what was read, each chunk with the moment it may go on.
struct Lane {
    // Each fd is shared crosswise with the other lane of the same Link.
    int from = -1, to = -1;
    std::deque<std::pair<Clock::time_point, std::vector<char>>> held;
    bool ended = false;
};

struct Link {
    Lane up, down;
};

bool sendAll(int fd, const std::vector<char>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer a failed send rather than a signal; a short send
        // resumes where it stopped.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

} // namespace

LatencyProxy::LatencyProxy(const QString& server, int delayMs) : m_server(server), m_delayMs(delayMs)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Port 0 lets the kernel pick a free port, which getsockname reads back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw host::Error(QStringLiteral("Kan ikke lytte på loopback for forsinkelsen"));
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LatencyProxy::~LatencyProxy()
{
    // serve checks the flag after every wait, which is at most 50 ms, so the join follows soon
    // after.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void LatencyProxy::serve()
{
    std::vector<std::unique_ptr<Link>> links;
    std::vector<char> buffer(1 << 16);
    const auto delay = std::chrono::milliseconds(m_delayMs);
    while (!m_stop) {
        // Rebuilt each round: the listener at index 0, then each open lane's read end, so lanes[i]
        // matches watched[i + 1].
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        std::vector<Lane*> lanes;
        for (auto& link : links)
            for (Lane* lane : {&link->up, &link->down})
                if (!lane->ended) {
                    watched.push_back({lane->from, POLLIN, 0});
                    lanes.push_back(lane);
                }
        // Wake for the next chunk due, or now and then to see whether to stop.
        Clock::duration wait = std::chrono::milliseconds(50);
        for (auto& link : links)
            for (Lane* lane : {&link->up, &link->down})
                if (!lane->held.empty())
                    wait = std::min(wait, std::max<Clock::duration>(lane->held.front().first - Clock::now(), {}));
        // To the microsecond: a millisecond's rounding would add most of a delay of 1 ms.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        const timespec timeout{time_t(ns / 1000000000), long(ns % 1000000000)};
        ::ppoll(watched.data(), nfds_t(watched.size()), &timeout, nullptr);

        // A link made here is first watched next round, since this round's set was built before
        // it.
        if (watched[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            const int server = client >= 0 ? connectTo(m_server) : -1;
            if (server >= 0) {
                const int on = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                auto link = std::make_unique<Link>();
                link->up.from = link->down.to = client;
                link->up.to = link->down.from = server;
                links.push_back(std::move(link));
            } else if (client >= 0) {
                ::close(client);
            }
        }
        for (size_t i = 0; i < lanes.size(); ++i) {
            // Hang-up and error lead to recv as well, which then returns 0 or less and ends the
            // lane.
            if (!(watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(lanes[i]->from, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                lanes[i]->ended = true;
            else
                lanes[i]->held.emplace_back(Clock::now() + delay, std::vector<char>(buffer.begin(), buffer.begin() + n));
        }
        const Clock::time_point now = Clock::now();
        for (auto it = links.begin(); it != links.end();) {
            Link& link = **it;
            for (Lane* lane : {&link.up, &link.down})
                while (!lane->held.empty() && lane->held.front().first <= now) {
                    if (!sendAll(lane->to, lane->held.front().second))
                        lane->ended = true;
                    lane->held.pop_front();
                }
            // A side that hung up ends the connection once what it sent went on.
            const bool done = (link.up.ended && link.up.held.empty()) || (link.down.ended && link.down.held.empty());
            if (done) {
                ::close(link.up.from);
                ::close(link.up.to);
                // Closing through the up lane closes both fds, since the down lane holds the same
                // two.
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& link : links) {
        ::close(link->up.from);
        ::close(link->up.to);
    }
}

} // namespace bench
