// A PostgreSQL connection's opening as the server sees it: the session's settings go with the
// start-up, so the opening is the start-up's own exchanges (its packet, and on a server that asks
// for a password the password's challenge and answer), no statement; its count is the one a proxy
// in between sees. SQLite opens a file, with no server to ask.
#include "LostConnectionProxy.h"
#include "OwnPostgresServer.h"
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/ToolRun.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ServerOpening, IsTheStartUpsOwnExchangesAPasswordsIncluded) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite opens a file: no server to ask";
    testsupport::OwnPostgresServer server;
    const db::ConnectionSettings settings = server.openFreshDatabase()->settings();
    const QString secret = QStringLiteral("a long one, not typed anywhere");
    const struct {
        const char* name;
        bool asks;        // the server asks for a password
        const char* with; // the password given
        int exchanges;    // the opening's, when it opens; 0: refused
    } cases[] = {{"a server that trusts the login", false, nullptr, 1},
                 {"a server that asks, the password given", true, "secret", 3},
                 {"a server that asks, none given", true, nullptr, 0},
                 {"a server that asks, another given", true, "another", 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.asks)
            server.askPasswords(secret);
        testsupport::LostConnectionProxy proxy(settings);
        const db::PasswordWhileConnecting password(
            !k.with ? QString()
                    : (QLatin1String(k.with) == QLatin1String("secret") ? secret
                                                                        : QLatin1String(k.with)));
        db::Connection c;
        const bool opened = c.open(proxy.settings());
        EXPECT_EQ(opened, k.exchanges > 0) << qPrintable(c.lastError());
        if (!opened)
            continue;
        EXPECT_EQ(c.roundTrips(), k.exchanges);
        EXPECT_EQ(proxy.turns(), k.exchanges);
        EXPECT_EQ(c.statementCount(), 0);
        // The settings came with the start-up: the session's first statement is its first
        // exchange after it.
        const auto setting = [&](const char* name) {
            return c.scalar(QStringLiteral("SELECT current_setting(?)"), {QLatin1String(name)})
                .toString();
        };
        EXPECT_EQ(setting("client_encoding"), QStringLiteral("UTF8"));
        EXPECT_TRUE(setting("DateStyle").startsWith(QLatin1String("ISO")));
        EXPECT_EQ(setting("bytea_output"), QStringLiteral("escape"));
        EXPECT_EQ(c.roundTrips(), k.exchanges + 3);
        EXPECT_EQ(proxy.turns(), k.exchanges + 3);
    }
}

} // namespace
