#include <gtest/gtest.h>

#include <optional>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/ServerKinds.h"
#include "comm/ServerRecord.h"
#include "server/TerminalSite.h"

namespace {

// The main server the terminal's windows connect to by themselves (the
// data download reads it so), if any.
std::optional<ServerRecord> MainServer() {
    ServerRecord server;
    if (!GetSiteSettings().LoadChannelServer(server, GetMainServerKind(), nullptr, GetCommunicationIniName())) {
        return std::nullopt;
    }
    return server;
}

// A terminal released by its stopped server no longer names that server.
TEST(TerminalSiteTest, ReleasedTheTerminalKnowsNoServerToConnectTo) {
    ASSERT_TRUE(TerminalSite::PointAt(38871));
    std::optional<ServerRecord> pointed = MainServer();
    ASSERT_TRUE(pointed.has_value());
    EXPECT_STREQ(pointed->host, "127.0.0.1");
    EXPECT_EQ(pointed->port, 38871);

    ASSERT_TRUE(TerminalSite::Release());
    EXPECT_FALSE(MainServer().has_value());
    SiteConfig config;
    ASSERT_NE(GetSiteSettings().OpenSiteConfig(config), 0);
    EXPECT_EQ(config.connectAutomatically, 0);
    EXPECT_EQ(GetChannelServerName(config, kServerKindQuotes), "");

    // The next session points the terminal at its server again.
    ASSERT_TRUE(TerminalSite::PointAt(40001));
    std::optional<ServerRecord> again = MainServer();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->port, 40001);
}

}  // namespace
