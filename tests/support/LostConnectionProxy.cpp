#include "LostConnectionProxy.h"

#include <QByteArray>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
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

// A client's COMMIT: a simple query, or the parse of the extended protocol (its statement's name,
// then its text).
bool proxyIsCommit(const QByteArray& message) {
    if (message.size() < 6)
        return false;
    if (message.at(0) == 'Q')
        return QByteArray(message.constData() + 5).trimmed().toUpper() == "COMMIT";
    if (message.at(0) != 'P')
        return false;
    const char* name = message.constData() + 5;
    const qsizetype nameLength = qstrnlen(name, static_cast<size_t>(message.size() - 5));
    if (5 + nameLength + 1 >= message.size())
        return false;
    return QByteArray(name + nameLength + 1).trimmed().toUpper() == "COMMIT";
}

// The text of the statement a client's message names: a simple query's own, a parse's, or, for a
// bind of a statement parsed before on this connection, the text that parse gave it (`parsed`).
QByteArray proxyStatementText(const QByteArray& message, std::map<QByteArray, QByteArray>& parsed) {
    if (message.size() < 6)
        return {};
    const char kind = message.at(0);
    if (kind == 'Q')
        return QByteArray(message.constData() + 5);
    if (kind != 'P' && kind != 'B')
        return {};
    const char* first = message.constData() + 5;
    const qsizetype left = message.size() - 5;
    const qsizetype firstLength = qstrnlen(first, static_cast<size_t>(left));
    if (firstLength + 1 >= left)
        return {};
    const char* second = first + firstLength + 1;
    if (kind == 'P') {
        QByteArray text(second);
        parsed[QByteArray(first)] = text;
        return text;
    }
    // A bind: its portal's name, then its statement's.
    const auto found = parsed.find(QByteArray(second));
    return found == parsed.end() ? QByteArray() : found->second;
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
    // server's as they come, except once a COMMIT has gone through to be cut after. The requests
    // the client waits on (a simple query, a sync of the extended protocol) are counted against
    // the server's answers that end them (ReadyForQuery), so that the cut comes once everything
    // sent with the COMMIT is answered.
    QByteArray fromClient;
    QByteArray fromServer;
    bool started = false;
    bool awaitingCommitAnswer = false;
    bool waitedOnAfterCommit = false;
    int unanswered = 0;
    bool open = true;
    bool serverWaits = false;
    qsizetype answerLeft = 0; // InsideRows: the bytes of the answer still passed on
    bool cutAfterRun = false; // InsideStatement: cut once the statement is sent to run
    std::map<QByteArray, QByteArray> parsed; // the statements parsed on this connection, by name
    bool answered = true;                    // the server has answered what the client sent
    char buffer[65536];
    while (open && !stop_) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 50) <= 0)
            continue;
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            if (answered) {
                ++turns_;
                answered = false;
            }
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
                } else if (const Cut at = statementCut(proxyStatementText(message, parsed));
                           at != Cut::None) {
                    if (at == Cut::InsideRows) {
                        answerLeft = 65536;
                    } else if (at == Cut::InsideStatement) {
                        // The statement reaches the server and runs (a simple query at once, an
                        // extended one at its execute), then the connection is gone.
                        cutAfterRun = true;
                    } else {
                        open = false;
                        break;
                    }
                } else if (proxyIsCommitCut(cut_) && !awaitingCommitAnswer &&
                           proxyIsCommit(message)) {
                    const Cut cut = cut_.exchange(Cut::None);
                    if (cut == Cut::BeforeCommit || cut == Cut::BeforeCommitServerWaits) {
                        serverWaits = cut == Cut::BeforeCommitServerWaits;
                        open = false;
                        break;
                    }
                    awaitingCommitAnswer = cut == Cut::AfterCommit;
                }
                if (started && (message.at(0) == 'S' || message.at(0) == 'Q')) {
                    ++unanswered;
                    waitedOnAfterCommit = waitedOnAfterCommit || awaitingCommitAnswer;
                }
                if (!proxySendAll(server, message.constData(), message.size())) {
                    open = false;
                    break;
                }
                if (cutAfterRun && (message.at(0) == 'E' || message.at(0) == 'Q')) {
                    open = false;
                    break;
                }
            }
        }
        if (open && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(server, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            answered = true;
            if (answerLeft > 0) {
                // Part of the answer, then the cut.
                const qsizetype part = std::min<qsizetype>(n, answerLeft);
                proxySendAll(client, buffer, part);
                answerLeft -= part;
                if (answerLeft == 0)
                    open = false;
                continue;
            }
            if (!awaitingCommitAnswer && !proxySendAll(client, buffer, n))
                break;
            // Once the server says it is ready again after everything sent with the COMMIT, the
            // transaction has ended on the server; until then nothing goes on to the client.
            // The one-byte answers to requests before the start-up are no messages.
            if (!started)
                continue;
            fromServer.append(buffer, n);
            qsizetype at = 0;
            while (fromServer.size() - at >= 5) {
                const qsizetype whole =
                    1 + static_cast<qsizetype>(proxyReadInt(fromServer.constData() + at + 1));
                if (fromServer.size() - at < whole)
                    break;
                if (fromServer.at(at) == 'Z' && unanswered > 0)
                    --unanswered;
                at += whole;
            }
            fromServer.remove(0, at);
            if (awaitingCommitAnswer && waitedOnAfterCommit && unanswered == 0)
                open = false;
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
