/*
 * Builds login answers that carry INI text and checks how MergeServerConfig spreads it: server
 * keys into the site settings, information sections into files chosen by login type, rights into
 * the restricted markets and the output lists. The fixture lends the merge an application profile
 * and the output variables, and the tests read the results back through the INI functions. The
 * last test kills the merge at many moments and requires each file to hold one whole version.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/ServerRecord.h"
#include "comm/SiteConfig.h"
#include "comm/StockVisibility.h"
#include "disk/road/ServerConfigMerge.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/sys/AppProfile.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/KillLoop.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace disktest {
namespace {

using testsupport::AnswerPackets;

class ServerConfigMergeTest : public DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        CSiteSettingsBase settings;
        // The tests start from an empty site configuration, so a current server found later was
        // set by a merge.
        settings.WriteSiteConfig(SiteConfig{});
        profile.emplace(Settings("JolenStar.ini"));
        SetApplicationProfile(&*profile);
    }
    void TearDown() override {
        // The global pointer refers to this fixture's profile and must be cleared before the
        // fixture is destroyed. The restricted markets are global too and would reach the next
        // test.
        SetApplicationProfile(nullptr);
        ClearRestrictedMarkets();
        DiskTest::TearDown();
    }

    int Merge(const std::string& text, WORD loginType = 0x0102, SHORT count = 0) {
        const std::string packet = AnswerPackets::LoginAnswer(loginType, 7, 0, count, text);
        return MergeServerConfig(reinterpret_cast<const BYTE*>(packet.data()), static_cast<int>(packet.size()),
                                 &homePage, &express, &groups, &classValue);
    }

    static CString Settings(const char* name) { return GetAppPath(kPathSetting) + name; }
    static CString Read(const char* file, const char* section, const char* key) {
        return IniGetString(section, key, "", Settings(file));
    }
    static bool HasServer(const char* name, ServerRecord& record) {
        CSiteSettingsBase settings;
        return settings.ReadServerRecord(name, record, kAnySiteType) != FALSE;
    }
    static CString CurrentServer(int kind) {
        CSiteSettingsBase settings;
        SiteConfig site{};
        settings.OpenSiteConfig(site);
        return GetChannelServerName(site, kind);
    }

    std::optional<plat::AppProfile> profile;
    CString homePage;
    std::vector<CString> express;
    std::vector<CString> groups;
    int classValue = 0;
};

TEST_F(ServerConfigMergeTest, ServerKeysWriteServersAndTheFlaggedOneBecomesCurrent) {
    // A value is host:port, then the current flag, user and password. The third entry has no port
    // and the last key has no name after a dash, so neither is stored.
    ASSERT_EQ(Merge("[行情服务器地址]\r\n期货-甲=10.0.0.1:7000,1,user,pass\r\n期货-乙=10.0.0.2:7001,0\r\n"
                    "期货-丙=10.0.0.3\r\n行情服务器=10.0.0.4:7002\r\n"),
              1);
    ServerRecord first;
    ASSERT_TRUE(HasServer("期货-甲", first));
    EXPECT_STREQ(first.host, "10.0.0.1");
    EXPECT_EQ(first.port, 7000);
    EXPECT_STREQ(first.loginUser, "user");
    EXPECT_STREQ(first.loginPassword, "pass");
    ServerRecord second;
    EXPECT_TRUE(HasServer("期货-乙", second));
    EXPECT_EQ(second.port, 7001);
    ServerRecord skipped;
    EXPECT_FALSE(HasServer("期货-丙", skipped));
    EXPECT_FALSE(HasServer("行情服务器", skipped));
    EXPECT_EQ(CurrentServer(2), "期货-甲");
}

TEST_F(ServerConfigMergeTest, TheSyncKeyDropsEveryStoredServerButKeepsTheSite) {
    ASSERT_EQ(Merge("[行情服务器地址]\r\n行情-旧=10.0.0.9:80,1\r\n"), 1);
    ASSERT_EQ(Merge("[行情服务器地址]\r\n行情-新=10.0.0.1:81\r\n"), 1);
    ServerRecord record;
    // The second answer did not name the old server, yet it is still stored: without the sync key
    // a merge only adds and updates.
    EXPECT_TRUE(HasServer("行情-旧", record));
    ASSERT_EQ(Merge("[行情服务器地址]\r\n行情-客户端所有地址和服务器同步=1\r\n行情-新=10.0.0.1:82\r\n"), 1);
    EXPECT_FALSE(HasServer("行情-旧", record));
    ASSERT_TRUE(HasServer("行情-新", record));
    EXPECT_EQ(record.port, 82);
    // The new server carries no flag, so the current name stays as it was although its record is
    // gone.
    EXPECT_EQ(CurrentServer(1), "行情-旧");
}

TEST_F(ServerConfigMergeTest, SectionsGoToTheirFilesByTheLoginKind) {
    const std::string text =
        "[首页超文本]\r\n首页超文本=http://home\r\n[资讯路径-财经]\r\na=1\r\nempty=\r\n[新闻]\r\nb=2\r\n"
        "[实时解盘]\r\nc=3\r\n[标题按钮]\r\nd=4\r\n[用户分组]\r\ne=5\r\n";
    ASSERT_EQ(Merge(text), 1);
    EXPECT_EQ(homePage, "http://home");
    EXPECT_EQ(profile->GetProfileString("首页超文本", "首页超文本", ""), "http://home");
    EXPECT_EQ(Read("InfoTree.ini", "首页超文本", "首页超文本"), "http://home");
    EXPECT_EQ(Read("infopath.ini", "财经", "a"), "1");
    EXPECT_EQ(Read("infopath.ini", "财经", "empty"), "");
    EXPECT_EQ(Read("InfoTree.ini", "新闻", "b"), "2");
    // The login type joins the section name in decimal: 0x0102 gives 258, and 0x0108 gives 264
    // further down.
    EXPECT_EQ(Read("serversetting.ini", "实时解盘-258", "c"), "3");
    EXPECT_EQ(Read("InfoTree.ini", "标题按钮", "d"), "");
    EXPECT_EQ(Read("InfoTree.ini", "用户分组", "e"), "");

    ASSERT_EQ(Merge("[资讯路径-财经]\r\na=9\r\n[实时解盘]\r\nc=7\r\n", 0x0108), 1);
    // Login type 0x0108 sends the same section to another file, so the value 1 from the first
    // login stays in infopath.ini.
    EXPECT_EQ(Read("secrettree.ini", "财经", "a"), "9");
    EXPECT_EQ(Read("serversetting.ini", "实时解盘-264", "c"), "7");
    EXPECT_EQ(Read("infopath.ini", "财经", "a"), "1");
}

TEST_F(ServerConfigMergeTest, AStockLoginRebuildsTheInformationFilesFromScratch) {
    ASSERT_EQ(Merge("[新闻]\r\nold=1\r\n"), 1);
    ASSERT_EQ(Merge("[公告]\r\nnew=1\r\n"), 1);
    EXPECT_EQ(Read("InfoTree.ini", "新闻", "old"), "");
    EXPECT_EQ(Read("InfoTree.ini", "公告", "new"), "1");
}

TEST_F(ServerConfigMergeTest, RightsGiveRestrictedMarketsAndTheListsBack) {
    // Entries are split by bars and their values by semicolons, with blanks skipped and the market
    // codes read as hex. An entry without an equals sign is passed over, and of class=3;9 the
    // first number counts.
    ASSERT_EQ(Merge("[用户权限]\r\n限制查看=market=1101; 1201|Express=甲;乙|group=g1|class=3;9|bad|other=x\r\n"), 1);
    EXPECT_TRUE(LookupMarketSetting(0x1101));
    EXPECT_TRUE(LookupMarketSetting(0x1201));
    EXPECT_EQ(express, (std::vector<CString>{"甲", "乙"}));
    EXPECT_EQ(groups, (std::vector<CString>{"g1"}));
    EXPECT_EQ(classValue, 3);

    // An answer without the rights section leaves the restrictions alone; one that has the section
    // but no list of markets clears them.
    ASSERT_EQ(Merge("[新闻]\r\nb=2\r\n"), 1);
    EXPECT_TRUE(LookupMarketSetting(0x1101));
    ASSERT_EQ(Merge("[用户权限]\r\nother=1\r\n"), 1);
    EXPECT_FALSE(LookupMarketSetting(0x1101));
}

TEST_F(ServerConfigMergeTest, MessagesAndEmptyTextsChangeNoFile) {
    ASSERT_TRUE(plat::ReplaceFileContents(Settings("InfoTree.ini").str(), "[新闻]\r\nb=2\r\n"));
    // A count of -1 marks the text as a message and not a configuration: the merge returns 0 and
    // keeps the file, which a normal login of this type rebuilds.
    EXPECT_EQ(Merge("[公告]\r\nnew=1\r\n", 0x0102, -1), 0);
    EXPECT_EQ(Merge(""), 1);
    EXPECT_EQ(Read("InfoTree.ini", "新闻", "b"), "2");
    // Cut to 28 bytes, the answer has no usable text left and counts as empty: the result is 1,
    // and the null outputs are accepted.
    const std::string shortPacket = AnswerPackets::LoginAnswer(0x0102, 7, 0, 0, "[a]\r\nb=1\r\n").substr(0, 28);
    EXPECT_EQ(MergeServerConfig(reinterpret_cast<const BYTE*>(shortPacket.data()),
                                static_cast<int>(shortPacket.size()), nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(Read("InfoTree.ini", "新闻", "b"), "2");
}

// Version v of a login's configuration: every value it writes says v.
std::string MergeVersion(int version) {
    const std::string v = std::to_string(version);
    // The tail varies the length of the values: version 7 has 49 dots and version 8 has 6. A
    // shorter text written over a longer one would therefore leave traces.
    const std::string tail = std::string(version * 7 % 50, '.');
    std::string text = "[新闻]\r\n";
    for (int key = 0; key < 6; ++key) text += "k" + std::to_string(key) + "=" + v + tail + "\r\n";
    text += "[资讯路径-财经]\r\na=" + v + tail + "\r\nb=" + v + "\r\n[实时解盘]\r\nc=" + v + tail + "\r\n";
    return text + "[行情服务器地址]\r\n行情-甲=10.0.0.1:" + std::to_string(7000 + version) + ",1\r\n";
}

// The one version the keys of a section say; nullopt when the section is
// missing or mixes versions.
std::optional<int> SectionVersion(const char* file, const char* section) {
    const CString path = GetAppPath(kPathSetting) + file;
    std::vector<CString> keys;
    if (!IniReadSectionKeys(section, keys, path) || keys.empty()) return std::nullopt;
    // The number ends at the first dot, so the tail does not disturb it: "12" followed by 34 dots
    // reads as 12.
    const int version = std::atoi(IniReadLongString(section, keys.front(), "", path));
    for (const CString& key : keys) {
        if (std::atoi(IniReadLongString(section, key, "", path)) != version) return std::nullopt;
    }
    return version;
}

// The version of every merged file, the oldest when a kill came between
// two files; nullopt when one is missing, mixed or of neither version.
std::optional<int> HeldMergeVersion(int reported) {
    std::vector<std::optional<int>> versions{SectionVersion("InfoTree.ini", "新闻"),
                                             SectionVersion("infopath.ini", "财经"),
                                             SectionVersion("serversetting.ini", "实时解盘-258")};
    CSiteSettingsBase settings;
    ServerRecord server;
    if (settings.ReadServerRecord("行情-甲", server, kAnySiteType)) versions.emplace_back(server.port - 7000);
    // The server adds a fourth entry only when its record can be read, so fewer than four means it
    // is missing.
    if (versions.size() < 4) return std::nullopt;
    int oldest = reported + 1;
    for (const std::optional<int>& version : versions) {
        // The merge in progress at the kill may be finished in some files and not in others. With
        // 5 reported, a file may say 5 or 6, and a mix of both counts as 5.
        if (!version || (*version != reported && *version != reported + 1)) return std::nullopt;
        oldest = std::min(oldest, *version);
    }
    return oldest;
}

TEST_F(ServerConfigMergeTest, AKilledMergeLeavesEachFileAsItWasOrAsMerged) {
    const auto merge = [this](int version) { return Merge(MergeVersion(version)) == 1; };
    // Version 0 writes every file and the server once, so a kill during the first merge still
    // finds an old version to fall back on.
    const auto reset = [&merge] { merge(0); };
    reset();
    testsupport::KillLoop kills(1105);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), merge, HeldMergeVersion, reset);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
    ASSERT_TRUE(testsupport::KillLoop::RunToEnd(merge, 1000));
    // Passing 999 would accept 999 or 1000; a result of 1000 means that all four places hold the
    // final version.
    EXPECT_EQ(HeldMergeVersion(999), 1000);
    // No hidden file may remain beside the settings once a merge has run to its end, even after
    // the kills before it.
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath(Settings("InfoTree.ini").str()).parent_path()), 0);
}

}  // namespace
}  // namespace disktest
