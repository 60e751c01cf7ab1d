#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// The test's PostgreSQL server (which listens on a Unix socket) seen through a socket of the
// test's own: a thread forwards the bytes of every connection both ways, and loses a connection
// at a COMMIT as a network or a restarting server does.
//
// cutAtNextCommit(AfterCommit): the next COMMIT a client sends goes to the server, the proxy
// waits for the server's answer (the transaction is committed then), drops it and closes both
// sides: the client sees its connection closed with no answer. BeforeCommit: both sides are closed
// when the COMMIT arrives, without sending it on: the server rolls the transaction back.
// BeforeCommitServerWaits: only the client's side is closed, the server's stays open until the
// proxy ends, as when the network fails between them: the server's process keeps waiting inside
// the transaction.
// cutAtNextStatement(BeforeStatement, fragment): the next statement a client sends whose text holds
// `fragment` (in any case; empty: any statement) is not sent on, and both sides are closed: a
// connection lost before the statement, at any moment of a save or a read. InsideStatement: the
// statement goes to the server and both sides are closed right after, without its answer: lost
// while it runs (the server rolls back the transaction it ran in). InsideRows: the statement goes
// to the server, and both sides are closed once the first 64 KB of its answer reached the client:
// lost while its rows come.
// refuseConnections(true): new connections are closed at once, a server that cannot be reached.
// onCut(action): `action` runs once, at the next cut, in the proxy's own thread, when the cut is
// made (after the server's answer for AfterCommit) and before the client's side is closed: what
// befalls the server before the client learns of the cut (a restart, another workstation's save).
class LostConnectionProxy {
public:
    enum class Cut {
        None,
        AfterCommit,
        BeforeCommit,
        BeforeCommitServerWaits,
        BeforeStatement,
        InsideStatement,
        InsideRows
    };

    // `server`: the settings of a PostgreSQL database on a Unix socket (a folder as its host).
    explicit LostConnectionProxy(const db::ConnectionSettings& server);
    ~LostConnectionProxy();
    LostConnectionProxy(const LostConnectionProxy&) = delete;
    LostConnectionProxy& operator=(const LostConnectionProxy&) = delete;

    // The same database reached through the proxy.
    db::ConnectionSettings settings() const;
    // A connection through the proxy (command time-out `timeoutSeconds`); throws when none opens.
    std::unique_ptr<db::Connection> open(int timeoutSeconds = 5) const;

    void cutAtNextCommit(Cut cut) { cut_ = cut; }
    void cutAtNextStatement(Cut cut, const QByteArray& fragment = {});
    // How many connections were cut so far.
    int cuts() const { return cuts_; }
    // The round trips seen so far, over every connection: each time a client sent after the
    // server had answered it (or for the first time).
    int turns() const { return turns_; }
    void refuseConnections(bool refuse) { refuse_ = refuse; }
    void onCut(std::function<void()> action);

private:
    void acceptLoop();
    // The cut of the statement `text` a client sends now, taken (None when it is not cut).
    Cut statementCut(const QByteArray& text);
    void pump(int client);

    db::ConnectionSettings server_;
    QTemporaryDir dir_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<int> cuts_{0};
    std::atomic<int> turns_{0};
    std::atomic<bool> refuse_{false};
    std::mutex mutex_;
    std::function<void()> onCut_;
    QByteArray fragment_; // cutAtNextStatement's, under mutex_
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

} // namespace testsupport
