#include "LostConnectionProxy.h"

#include <QByteArray>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

QByteArray proxySocketPath(const QString& folder, int port) {
    return (folder + QStringLiteral("/.s.PGSQL.%1").arg(port)).toLocal8Bit();
}

sockaddr_un proxyAddress(const QByteArray& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof(a.sun_path)))
        throw std::runtime_error("socket path too long: " + path.toStdString());
    std::memcpy(a.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return a;
}

quint32 proxyReadInt(const char* p) {
    return (static_cast<quint32>(static_cast<unsigned char>(p[0])) << 24) |
           (static_cast<quint32>(static_cast<unsigned char>(p[1])) << 16) |
           (static_cast<quint32>(static_cast<unsigned char>(p[2])) << 8) |
           static_cast<quint32>(static_cast<unsigned char>(p[3]));
}

bool proxySendAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The requests a client may send before its startup message, each answered by one byte.
bool proxyIsPreStartupRequest(quint32 code) {
    return code == 80877103u || code == 80877104u;
}

bool proxyIsCommitCut(LostConnectionProxy::Cut cut) {
    using Cut = LostConnectionProxy::Cut;
    return cut == Cut::AfterCommit || cut == Cut::BeforeCommit ||
           cut == Cut::BeforeCommitServerWaits;
}

} // namespace

LostConnectionProxy::LostConnectionProxy(const db::ConnectionSettings& server) : server_(server) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the proxy");
    // No socket of the proxy outlives it in a program started meanwhile (a server started again
    // would keep a connection open that the proxy has closed).
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = proxyAddress(proxySocketPath(dir_.path(), server_.port));
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the proxy cannot listen");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LostConnectionProxy::~LostConnectionProxy() {
    stop_ = true;
    if (acceptor_.joinable())
        acceptor_.join();
    std::vector<std::thread> pumps;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pumps.swap(pumps_);
    }
    for (std::thread& t : pumps)
        t.join();
    if (listener_ >= 0)
        ::close(listener_);
}

db::ConnectionSettings LostConnectionProxy::settings() const {
    db::ConnectionSettings s = server_;
    s.host = dir_.path();
    return s;
}

std::unique_ptr<db::Connection> LostConnectionProxy::open(int timeoutSeconds) const {
    auto c = std::make_unique<db::Connection>();
    if (!c->open(settings()))
        throw std::runtime_error("no connection through the proxy: " +
                                 c->lastError().toStdString());
    c->setCommandTimeout(timeoutSeconds);
    return c;
}

void LostConnectionProxy::cutAtNextStatement(Cut cut, const QByteArray& fragment) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fragment_ = fragment.toUpper();
    }
    cut_ = cut;
}

LostConnectionProxy::Cut LostConnectionProxy::statementCut(const QByteArray& text) {
    Cut cut = cut_;
    if (cut != Cut::BeforeStatement && cut != Cut::InsideStatement && cut != Cut::InsideRows)
        return Cut::None;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text.toUpper().contains(fragment_) || !cut_.compare_exchange_strong(cut, Cut::None))
        return Cut::None;
    return cut;
}

void LostConnectionProxy::onCut(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    onCut_ = std::move(action);
}

void LostConnectionProxy::acceptLoop() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (refuse_) {
            ::close(client);
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        pumps_.emplace_back([this, client] { pump(client); });
    }
}

void LostConnectionProxy::pump(int client) {
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = proxyAddress(proxySocketPath(server_.host, server_.port));
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        if (server >= 0)
            ::close(server);
        ::close(client);
        return;
    }
    // The client's bytes are sent on message by message, so that a COMMIT is seen whole; the
    // server's as they come, except once a COMMIT has gone through to be cut after.
    QByteArray fromClient;
    QByteArray fromServer;
    bool started = false;
    bool awaitingCommitAnswer = false;
    bool open = true;
    bool serverWaits = false;
    qsizetype answerLeft = 0; // InsideRows: the bytes of the answer still passed on
    char buffer[65536];
    while (open && !stop_) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 50) <= 0)
            continue;
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            fromClient.append(buffer, n);
            for (;;) {
                const qsizetype head = started ? 5 : 4;
                if (fromClient.size() < head)
                    break;
                const quint32 length = proxyReadInt(fromClient.constData() + head - 4);
                const qsizetype whole = (started ? 1 : 0) + static_cast<qsizetype>(length);
                if (fromClient.size() < whole)
                    break;
                const QByteArray message = fromClient.left(whole);
                fromClient.remove(0, whole);
                if (!started) {
                    started = message.size() < 8 ||
                              !proxyIsPreStartupRequest(proxyReadInt(message.constData() + 4));
                } else if (const Cut at = message.at(0) == 'Q'
                                              ? statementCut(QByteArray(message.constData() + 5))
                                              : Cut::None;
                           at != Cut::None) {
                    if (at == Cut::InsideRows) {
                        answerLeft = 65536;
                    } else {
                        open = false;
                        if (at == Cut::InsideStatement)
                            proxySendAll(server, message.constData(), message.size());
                        break;
                    }
                } else if (message.at(0) == 'Q' && proxyIsCommitCut(cut_) &&
                           QByteArray(message.constData() + 5).trimmed().toUpper() == "COMMIT") {
                    const Cut cut = cut_.exchange(Cut::None);
                    if (cut == Cut::BeforeCommit || cut == Cut::BeforeCommitServerWaits) {
                        serverWaits = cut == Cut::BeforeCommitServerWaits;
                        open = false;
                        break;
                    }
                    awaitingCommitAnswer = true;
                }
                if (!proxySendAll(server, message.constData(), message.size())) {
                    open = false;
                    break;
                }
            }
        }
        if (open && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(server, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            if (answerLeft > 0) {
                // Part of the answer, then the cut.
                const qsizetype part = std::min<qsizetype>(n, answerLeft);
                proxySendAll(client, buffer, part);
                answerLeft -= part;
                if (answerLeft == 0)
                    open = false;
                continue;
            }
            if (!awaitingCommitAnswer) {
                if (!proxySendAll(client, buffer, n))
                    break;
                continue;
            }
            // Everything before the COMMIT was answered already: the answer starts here. Once
            // the server says it is ready again, the transaction has ended on the server.
            fromServer.append(buffer, n);
            qsizetype at = 0;
            while (open && fromServer.size() - at >= 5) {
                const qsizetype whole =
                    1 + static_cast<qsizetype>(proxyReadInt(fromServer.constData() + at + 1));
                if (fromServer.size() - at < whole)
                    break;
                if (fromServer.at(at) == 'Z')
                    open = false;
                at += whole;
            }
            fromServer.remove(0, at);
        }
    }
    if (!open) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            action.swap(onCut_);
        }
        if (action)
            action();
        ++cuts_;
    }
    ::close(client);
    while (serverWaits && !stop_)
        ::usleep(20000);
    ::close(server);
}

} // namespace testsupport
