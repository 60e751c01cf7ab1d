#pragma once

// A server far away, on the loopback: a proxy between the benchmark programs and PostgreSQL that
// holds every chunk of bytes for half the round-trip delay in each direction before it passes it
// on, as a network of that delay would. The benches connect through it (its socket folder as the
// host) and measure at the delays a hospital meets: 0 (the server's own machine), 1 ms (a LAN),
// 5 ms (another building, Wi-Fi). It also counts the turns it sees: each time a client sends
// after the server has answered it, one round trip.

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace bench {

class DelayProxy {
public:
    // Listens for the clients of `server` (a PostgreSQL server's settings: a socket folder or a
    // host name, and a port).
    explicit DelayProxy(const db::ConnectionSettings& server) : server_(server) {
        if (!folder_.isValid())
            throw std::runtime_error("no temporary folder for the proxy's socket");
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path =
            (folder_.path() + QStringLiteral("/.s.PGSQL.%1").arg(server.port)).toLocal8Bit();
        if (listener_ < 0 || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            throw std::runtime_error("the proxy's socket cannot be made");
        std::memcpy(address.sun_path, path.constData(), path.size());
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0)
            throw std::runtime_error("the proxy's socket cannot listen");
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("the proxy cannot make its pipe");
        thread_ = std::thread([this] { serve(); });
    }
    ~DelayProxy() {
        stop_ = true;
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
        thread_.join();
        for (auto& pair : pairs_) {
            ::close(pair->side[0].fd);
            ::close(pair->side[1].fd);
        }
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // The settings of `server` with the proxy in between.
    db::ConnectionSettings through(const db::ConnectionSettings& settings) const {
        db::ConnectionSettings s = settings;
        s.host = folder_.path();
        return s;
    }
    // The round trip every exchange takes from now on, in milliseconds (half each way).
    void setRoundTrip(double ms) {
        oneWayNs_ = static_cast<long long>(ms * 500000.0);
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
    }
    double roundTrip() const { return oneWayNs_ / 500000.0; }
    // The turns seen so far, over every connection.
    long long turns() const { return turns_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        Clock::time_point due;
        QByteArray bytes;
        qsizetype sent = 0;
    };
    // One direction of a connection: what was read from `fd` waits in `queue` for the other side.
    struct Side {
        int fd = -1;
        std::deque<Chunk> queue;
        qsizetype queued = 0; // bytes in the queue
        bool closed = false;
        bool blocked = false; // the other side took no more of the queue: wait until it may
    };
    // Not more than this waits for a side that reads slowly: the other is not read meanwhile.
    static constexpr qsizetype kMostQueued = 4 << 20;
    struct Pair {
        Side side[2]; // 0: the client, 1: the server
        bool serverAnswered = true;
    };

    int connectToServer() const {
        if (server_.host.startsWith(QLatin1Char('/')) || server_.host.isEmpty()) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QString folder =
                server_.host.isEmpty() ? QStringLiteral("/var/run/postgresql") : server_.host;
            const QByteArray path =
                (folder + QStringLiteral("/.s.PGSQL.%1").arg(server_.port)).toLocal8Bit();
            std::memcpy(address.sun_path, path.constData(),
                        std::min<size_t>(path.size(), sizeof address.sun_path - 1));
            if (fd >= 0 &&
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                return fd;
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(server_.port);
        if (::getaddrinfo(server_.host.toLocal8Bit().constData(), port.c_str(), &hints, &found) !=
            0)
            return -1;
        int fd = -1;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        ::freeaddrinfo(found);
        return fd;
    }

    void accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int server = connectToServer();
        if (server < 0) {
            ::close(client);
            return;
        }
        for (const int fd : {client, server})
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto pair = std::make_unique<Pair>();
        pair->side[0].fd = client;
        pair->side[1].fd = server;
        pairs_.push_back(std::move(pair));
    }

    // Reads what `from` has into its queue, due after the one-way delay; false at its end.
    bool take(Pair& pair, int from) {
        char buffer[65536];
        const ssize_t n = ::read(pair.side[from].fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        if (n <= 0)
            return false;
        if (from == 0 && pair.serverAnswered) {
            ++turns_;
            pair.serverAnswered = false;
        } else if (from == 1) {
            pair.serverAnswered = true;
        }
        Clock::time_point due = Clock::now() + std::chrono::nanoseconds(oneWayNs_.load());
        std::deque<Chunk>& queue = pair.side[from].queue;
        if (!queue.empty() && queue.back().due > due)
            due = queue.back().due; // in order, whatever the delay did meanwhile
        queue.push_back({due, QByteArray(buffer, n)});
        pair.side[from].queued += n;
        return true;
    }

    // Passes on what is due; false when the other side is gone.
    bool give(Pair& pair, int from, Clock::time_point now) {
        Side& side = pair.side[from];
        const int to = pair.side[1 - from].fd;
        side.blocked = false;
        while (!side.queue.empty() && side.queue.front().due <= now) {
            Chunk& c = side.queue.front();
            const ssize_t n = ::write(to, c.bytes.constData() + c.sent, c.bytes.size() - c.sent);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                side.blocked = true; // the rest when the other side takes more
                return true;
            }
            if (n < 0)
                return false;
            c.sent += n;
            side.queued -= n;
            if (c.sent < c.bytes.size())
                continue;
            side.queue.pop_front();
        }
        return true;
    }

    void serve() {
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            for (auto& pair : pairs_)
                for (int from = 0; from < 2; ++from) {
                    const Side& side = pair->side[from];
                    short events = 0;
                    if (!side.closed && side.queued < kMostQueued)
                        events |= POLLIN;
                    if (pair->side[1 - from].blocked)
                        events |= POLLOUT;
                    fds.push_back({side.fd, events, 0});
                }
            Clock::time_point next = Clock::time_point::max();
            for (auto& pair : pairs_)
                for (Side& side : pair->side)
                    if (!side.blocked && !side.queue.empty() && side.queue.front().due < next)
                        next = side.queue.front().due;
            // To the nanosecond: a wait rounded to whole milliseconds would add up to a
            // millisecond to every exchange.
            timespec timeout{};
            timespec* wait = nullptr;
            if (next != Clock::time_point::max()) {
                const long long ns = std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now())
                           .count());
                timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
                timeout.tv_nsec = static_cast<long>(ns % 1000000000);
                wait = &timeout;
            }
            if (::ppoll(fds.data(), fds.size(), wait, nullptr) < 0)
                continue;
            if (fds[1].revents & POLLIN) {
                char drain[64];
                while (::read(wake_[0], drain, sizeof drain) > 0) {
                }
            }
            if (fds[0].revents & POLLIN)
                accept();
            size_t at = 2;
            for (auto& pair : pairs_) {
                if (at + 1 >= fds.size())
                    break;
                for (int from = 0; from < 2; ++from, ++at)
                    if ((fds[at].revents & (POLLIN | POLLHUP | POLLERR)) &&
                        !pair->side[from].closed && pair->side[from].queued < kMostQueued &&
                        !take(*pair, from))
                        pair->side[from].closed = true;
            }
            const Clock::time_point now = Clock::now();
            for (auto it = pairs_.begin(); it != pairs_.end();) {
                Pair& pair = **it;
                bool alive = give(pair, 0, now) && give(pair, 1, now);
                // A side that has ended and whose bytes were all passed on ends the pair.
                for (int from = 0; from < 2; ++from)
                    if (pair.side[from].closed && pair.side[from].queue.empty())
                        alive = false;
                if (alive) {
                    ++it;
                    continue;
                }
                ::close(pair.side[0].fd);
                ::close(pair.side[1].fd);
                it = pairs_.erase(it);
            }
        }
    }

    db::ConnectionSettings server_;
    QTemporaryDir folder_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<long long> oneWayNs_{0};
    std::atomic<long long> turns_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<Pair>> pairs_;
    std::thread thread_;
};

} // namespace bench
