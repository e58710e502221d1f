/*
 * Tests the settings object that keeps server and site records in INI files. A server record is
 * stored as letter-pair text in a section whose only key has the section's name, and reading it
 * back checks its type and clears what belongs to a running connection. The site record names the
 * server a channel uses, so loading a channel goes from the site record to the server's section
 * and then merges both into the channel's record. Site records are looked up in two files, and the
 * one in the default file takes precedence. The rest covers scrambled passwords, entries spread
 * over numbered keys, and binary values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/PasswordScrambling.h"
#include "comm/ServerKinds.h"
#include "comm/SiteConfig.h"
#include "foundation/IniFile.h"
#include "foundation/AppPath.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "tests/comm/ChannelFixture.h"

namespace commtest {
namespace {

// The helpers reach the one shared settings object and the two files it works on, so a test can
// write raw entries behind its back and then read them through it.
class SiteSettingsTest : public ChannelTest {
protected:
    static CSiteSettingsBase& Settings() { return GetSiteSettings(); }
    static CString Ini() { return Settings().GetIniPath(); }
    static CString DefaultIni() { return GetAppPath(kPathSetting) + "Communication_Default.ini"; }
    static std::string Name(const ServerRecord& record) {
        // The field size is passed along so that the text is bounded by the field.
        return std::string(FixedTextView(record.name, sizeof record.name));
    }
    static void WriteValue(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file = nullptr) {
        // A failed ASSERT leaves only this helper, not the test that called it. Without a file
        // argument the value goes to Communication.ini.
        ASSERT_TRUE(WritePrivateProfileString(section, key, value, file ? file : Ini().GetString()));
    }
};

TEST_F(SiteSettingsTest, ServerRecordsRoundTripThroughTheirLetterPairTextWithoutRunTimeSlots) {
    ServerRecord server = MakeServer("行情主站一", "quotes.example", 7001);
    server.loginFlag = 2;
    CopyFixedText(server.loginUser, sizeof server.loginUser, "张三");
    server.connectFlags = 0x0808;
    server.ownerWindow = 0x10020;
    server.saveAfterLogin = 100;
    server.loginType = 0x0102;
    server.serverId = 9;
    server.pendingLength = 3;
    DWORD handle = 0;
    // Both slots get real ids from the object table, so they are not zero when written and their
    // clearing can be seen after the read.
    server.connectionObject = plat::ObjectIdTable::Instance().Add(&handle);
    server.pendingData = plat::ObjectIdTable::Instance().Add(reinterpret_cast<BYTE*>(&handle));
    server.proxy.use = 1;
    CopyFixedText(server.proxy.password, sizeof server.proxy.password, "proxy secret");
    // This is the last byte of the record, so its letters are the last two of the stored text.
    server.reserved758[71] = 0xF0;
    ASSERT_TRUE(Settings().WriteServerRecord("行情主站一", server));

    char text[4096] = {};
    const DWORD length = GetPrivateProfileString("行情主站一", "行情主站一", "", text, sizeof text, Ini());
    // Each byte becomes two letters. A shorter length would mean that the text was cut, and the
    // check of the last pair below would look at the wrong place.
    ASSERT_EQ(length, 2 * sizeof(ServerRecord));
    // The last byte, 0xF0, in the signed letter-pair form.
    EXPECT_EQ(std::string(text + length - 2, 2), "A@");

    // The letters carry the low half first. In the signed form 0xF0 has low half 0, 'A', and high
    // half -1, which gives the character before 'A', '@'. The plain form writes the same byte as
    // "AP".
    ServerRecord read;
    ASSERT_TRUE(Settings().ReadServerRecord("行情主站一", read, kServerKindQuotes));
    // Only the two object slots and the proxy block are expected to be lost. Fields such as the
    // owner window, the login type and the pending length come back as stored.
    ServerRecord expected = server;
    expected.connectionObject = 0;
    expected.pendingData = 0;
    expected.proxy = ServerRecord::ProxyBlock();
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);

    // Slots a file brings in are cleared when read, whatever they hold.
    WriteValue("行情主站二", "行情主站二", EncodeLetterPairText(&server, sizeof server).c_str());
    // The text was written without WriteServerRecord and still holds the ids and the proxy, so it
    // is the read that has to clear them.
    ASSERT_TRUE(Settings().ReadServerRecord("行情主站二", read, kAnySiteType));
    EXPECT_EQ(DWORD{read.connectionObject}, 0u);
    EXPECT_EQ(DWORD{read.pendingData}, 0u);
    EXPECT_EQ(WORD{read.proxy.use}, 0);
    // The plain letter form ('A' + low half, 'A' + high half) reads alike.
    const std::string plain = EncodePlainLetterPairText(&server, sizeof server);
    WriteValue("行情主站三", "行情主站三", plain.c_str());
    ASSERT_TRUE(Settings().ReadServerRecord("行情主站三", read, kServerKindQuotes));
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);
}

// A record's own name decides its type, while the section name decides whether the section counts
// at all. The section 港股丁 holds a record named 行情丁, so it is listed as a quotes server and not as
// a Hong Kong one.
TEST_F(SiteSettingsTest, OnlySectionsOfServersOfTheTypeAreServers) {
    WriteServers({MakeServer("行情甲", "a", 1), MakeServer("期货乙", "b", 2), MakeServer("行情丙", "c", 3)});
    // A proxy section and the site section are never servers, whatever
    // they hold; a record whose name lacks the type word is of no type.
    ServerRecord proxy = MakeServer("行情代理", "p", 4);
    ASSERT_TRUE(Settings().WriteServerRecord("代理行情", proxy));
    ASSERT_TRUE(Settings().WriteServerRecord("站点公共信息", proxy));
    ASSERT_TRUE(Settings().WriteServerRecord("港股丁", MakeServer("行情丁", "d", 5)));

    std::vector<CString> names;
    // The list holds section names in file order and is filled anew on each call, and the return
    // value is its size.
    EXPECT_EQ(Settings().ListServersOfType(names, kServerKindQuotes), 3);
    EXPECT_EQ(names, (std::vector<CString>{"行情甲", "行情丙", "港股丁"}));
    EXPECT_EQ(Settings().ListServersOfType(names, kServerKindFutures), 1);
    EXPECT_EQ(Settings().ListServersOfType(names, kServerKindHongKong), 0);
    EXPECT_EQ(Settings().ListServersOfType(names, kAnySiteType), 4);
    ServerRecord read;
    EXPECT_FALSE(Settings().ReadServerRecord("代理行情", read, kAnySiteType));
    EXPECT_FALSE(Settings().ReadServerRecord("站点公共信息", read, kAnySiteType));
    // The section exists, but 8 matches no server type, so the read fails.
    EXPECT_FALSE(Settings().ReadServerRecord("行情甲", read, 8));
    EXPECT_FALSE(Settings().ReadServerRecord("行情无", read, kServerKindQuotes));
    EXPECT_FALSE(Settings().ReadServerRecord(nullptr, read, kServerKindQuotes));
}

TEST_F(SiteSettingsTest, TheNextServerWrapsAroundAndARandomOneIsOfTheKind) {
    WriteServers({MakeServer("行情甲", "a", 1), MakeServer("行情乙", "b", 2), MakeServer("期货丙", "c", 3)});
    ServerRecord read;
    ASSERT_TRUE(Settings().PickNextServer("行情甲", read, kServerKindQuotes));
    EXPECT_EQ(Name(read), "行情乙");
    // The section after 行情乙 is of another type and is passed over, so the search wraps to the
    // first quotes server.
    ASSERT_TRUE(Settings().PickNextServer("行情乙", read, kServerKindQuotes));
    EXPECT_EQ(Name(read), "行情甲");
    // The starting name must itself be a server of the type asked for. An unknown name and the
    // name of a futures server both fail instead of falling back to the first entry.
    EXPECT_FALSE(Settings().PickNextServer("行情无", read, kServerKindQuotes));
    EXPECT_FALSE(Settings().PickNextServer("期货丙", read, kServerKindQuotes));
    ASSERT_TRUE(Settings().PickRandomServer(read, kServerKindQuotes));
    // The choice is random, so either quotes server is right. The futures case below has one
    // candidate and therefore a fixed result.
    EXPECT_TRUE(Name(read) == "行情甲" || Name(read) == "行情乙");
    ASSERT_TRUE(Settings().PickRandomServer(read, kServerKindFutures));
    EXPECT_EQ(Name(read), "期货丙");
    EXPECT_FALSE(Settings().PickRandomServer(read, kServerKindForex));
}

TEST_F(SiteSettingsTest, TheSiteRecordIsReadFromTheDefaultFileFirstAndMendedInMemory) {
    SiteConfig config;
    // Without Communication.ini the record stays as it is.
    config.connectAutomatically = 7;
    // The results tell three cases apart: 1 when Communication.ini is absent, 0 when it exists but
    // holds no site record, and the length of the stored text when a record was read.
    EXPECT_EQ(Settings().OpenSiteConfig(config), 1);
    EXPECT_EQ(config.connectAutomatically, 7);

    WriteServers({MakeServer("行情甲", "a", 1)});
    config = SiteConfig();
    EXPECT_EQ(Settings().OpenSiteConfig(config), 0);
    EXPECT_EQ(config.connectAutomatically, 0);

    SiteConfig stored;
    std::strcpy(stored.oldBlockText1, "旧一");
    // The older third text runs on past its 17 bytes.
    std::memcpy(stored.oldBlockText3, "0123456789abcdefg", 17);
    // Stored low byte first, the value begins with 'h' and then zeros. As it follows the 17 text
    // bytes directly, the old third text reads as 18 characters and ends at the first zero.
    stored.oldBlockValue1 = 0x00000068;  // "h"
    stored.oldBlockValue2 = 5;
    stored.connectAutomatically = 1;
    ASSERT_TRUE(WriteIniStruct("站点公共信息", "站点公共信息", &stored, sizeof stored, Ini()));
    EXPECT_EQ(Settings().OpenSiteConfig(config), static_cast<int>(2 * sizeof stored));
    // The flag marks that the old block texts and values were carried over to the newer fields,
    // which the next lines check.
    EXPECT_EQ(DWORD{config.blockMoved}, 1u);
    EXPECT_STREQ(config.blockText1, "旧一");
    EXPECT_STREQ(config.blockText3, "0123456789abcdefgh");
    EXPECT_EQ(DWORD{config.blockValue2}, 5u);
    // Six zero main-kind bytes read as main kind 1.
    EXPECT_EQ(config.mainKindBytes[0], 1);

    // Written records go to the default file, which wins.
    config.connectAutomatically = 0;
    // Communication.ini still holds the earlier record with no main-kind bytes, which would read
    // as 1. Getting 3 back therefore proves that the default file was used.
    config.mainKindBytes[0] = 3;
    ASSERT_TRUE(Settings().WriteSiteConfig(config));
    SiteConfig reread;
    EXPECT_NE(Settings().OpenSiteConfig(reread), 0);
    EXPECT_EQ(reread.connectAutomatically, 0);
    EXPECT_EQ(reread.mainKindBytes[0], 3);
    EXPECT_TRUE(plat::ReadFileContents(DefaultIni().str()).has_value());
}

// Only the two stretches of block texts and values a server brings are
// cleared; the bytes around them stay.
TEST(SiteConfigTest, TheServerManagedFieldsAndNothingElseAreCleared) {
    SiteConfig site;
    // A filler other than 0 makes each cleared byte stand out, and each byte that should have
    // stayed as well.
    std::memset(static_cast<void*>(&site), 0xAB, sizeof site);
    EXPECT_EQ(&ClearServerManagedFields(site), &site);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&site);
    for (std::size_t i = 0; i < sizeof site; ++i) {
        // Both ranges include their ends: 153 bytes from 915 and 264 bytes from 1214. The 146
        // bytes between them must keep the filler.
        const bool cleared = (i >= 915 && i <= 1067) || (i >= 1214 && i <= 1477);
        ASSERT_EQ(bytes[i], cleared ? 0 : 0xAB) << i;
    }
}

TEST_F(SiteSettingsTest, ChannelServersAreLoadedMergedAndSavedByKind) {
    ServerRecord quotes = MakeServer("行情甲", "quotes", 7001);
    CopyFixedText(quotes.loginUser, sizeof quotes.loginUser, "own user");
    WriteServers({quotes, MakeServer("行情乙", "other", 7002)});
    // The name in the site record is what links the quotes channel to the section 行情甲. No futures
    // server is named, so that load fails below.
    SiteConfig site = MakeSiteConfig({"行情甲"}, true);
    InstallSiteConfig(site);

    ServerRecord channel;
    // The login type is set before the load and must still be there afterwards.
    channel.loginType = 0x0102;
    ASSERT_TRUE(Settings().LoadChannelServer(channel, kServerKindQuotes));
    EXPECT_EQ(Name(channel), "行情甲");
    EXPECT_STREQ(channel.host, "quotes");
    EXPECT_EQ(WORD{channel.port}, 7001);
    EXPECT_STREQ(channel.loginUser, "own user");
    EXPECT_EQ(DWORD{channel.loginType}, 0x0102u);
    EXPECT_FALSE(Settings().LoadChannelServer(channel, kServerKindFutures));

    // The site login replaces the server's when the site asks for it.
    site.useSiteLogin = 1;
    std::strcpy(site.siteLoginUser, "site user");
    site.siteLoginFlag = 4;
    // The merge takes the user and the login flag from the site record here, so "own user" gives
    // way to "site user". Without a server record there is nothing to merge and the result is
    // false.
    EXPECT_TRUE(MergeServerRecord(channel, &quotes, &site));
    EXPECT_STREQ(channel.loginUser, "site user");
    EXPECT_EQ(channel.loginFlag, 4);
    EXPECT_FALSE(MergeServerRecord(channel, nullptr, &site));

    // Saving changes the server name in the stored site record, so the check reads that record
    // again from the files.
    ASSERT_TRUE(Settings().SaveChannelServer("行情乙", kServerKindQuotes));
    SiteConfig saved;
    ASSERT_NE(Settings().OpenSiteConfig(saved), 0);
    EXPECT_EQ(GetChannelServerName(saved, kServerKindQuotes), "行情乙");
    // Kind 7 keeps the record as it was.
    ASSERT_TRUE(Settings().SaveChannelServer("交易甲", kServerKindTrading));
    SiteConfig again;
    ASSERT_NE(Settings().OpenSiteConfig(again), 0);
    // The save for kind 7 reports success, so only a comparison of all bytes shows that nothing
    // was changed.
    EXPECT_EQ(std::memcmp(&again, &saved, sizeof again), 0);
    EXPECT_EQ(GetChannelServerName(again, 9), "");
}

// The result says whether the channel's record can be used, not whether a file was read: a blank
// record gives false, and one that is already filled gives true and keeps its host.
TEST_F(SiteSettingsTest, WithoutCommunicationIniAChannelKeepsAUsableRecord) {
    ServerRecord channel;
    EXPECT_FALSE(Settings().LoadChannelServer(channel, kServerKindQuotes));
    channel = MakeServer("行情甲", "kept", 7001);
    EXPECT_TRUE(Settings().LoadChannelServer(channel, kServerKindQuotes));
    EXPECT_STREQ(channel.host, "kept");
}

TEST_F(SiteSettingsTest, ScrambledPasswordsReadBackAndAreFourTimesAsLongPlusSix) {
    for (const char* password : {"", "a", "secret", "密码123", "\x7F\x80\xFF"}) {
        const CString scrambled = ScramblePassword(password);
        // The length counts bytes, not characters: "secret" has 6 and gives 30, and the empty
        // password still gives 6. The last password covers byte values from 0x7F up, where a
        // signed char turns negative.
        EXPECT_EQ(scrambled.GetLength(), 4 * static_cast<int>(std::strlen(password)) + 6) << password;
        EXPECT_EQ(UnscramblePassword(scrambled), password);
    }
    EXPECT_EQ(UnscramblePassword(""), "");
}

TEST_F(SiteSettingsTest, KeyBasedListProxyAndLoginEntriesAreRead) {
    // This entry points to the section of the current site. An index of -1 follows it to 站点一 and
    // reads the keys that end in 0, while an index of 0 or more reads the given section directly.
    WriteValue("行情站点信息", "Socket/Http/Https_Cur_Server", "站点一");
    WriteValue("站点一", "Socket/Http/Https_Name0", "主站");
    WriteValue("站点一", "Socket/Http/Https_Address0", "10.1.1.1");
    WriteValue("站点一", "Socket/Http/Https_HttpVirtualPath0", "/q");
    WriteValue("站点一", "Socket/Http/Https_UserID0", "李四");
    WriteValue("站点一", "Socket/Http/Https_SavePwd0", "1");
    WriteValue("站点一", "Socket/Http/Https_Pwd0", ScramblePassword("pw"));
    WriteValue("行情站点信息", "Socket/Http/Https_UseProxy", "1");
    WriteValue("行情站点信息", "Socket/Http/Https_ProxyAddr", "proxy.local");
    WriteValue("行情站点信息", "Socket/Http/Https_ProxyUser", "pu");
    WriteValue("行情站点信息", "Socket/Http/Https_ProxyType", "1");
    WriteValue("行情站点信息", "Socket/Http/Https_ProxyPwd", ScramblePassword("pp"));

    ServerListEntry entry;
    EXPECT_EQ(Settings().ReadServerList("行情站点信息", entry, -1), 0);
    EXPECT_EQ(entry.name, "主站");
    EXPECT_EQ(entry.address, "10.1.1.1");
    // No port key was written, so 8001 is the default. The proxy port 1080 further down comes
    // about in the same way.
    EXPECT_EQ(entry.port, 8001);
    EXPECT_EQ(entry.httpVirtualPath, "/q");
    EXPECT_EQ(Settings().ReadServerList("站点一", entry, 1), -1);

    LoginSettings login;
    EXPECT_TRUE(Settings().ReadLoginSettings("行情站点信息", login, -1));
    EXPECT_EQ(login.user, "李四");
    EXPECT_EQ(login.password, "pw");
    // The scrambled password stays in the file, but with the save flag at 0 it must not be
    // returned.
    WriteValue("站点一", "Socket/Http/Https_SavePwd0", "0");
    EXPECT_TRUE(Settings().ReadLoginSettings("站点一", login, 0));
    EXPECT_EQ(login.password, "");

    ProxySettings proxy;
    EXPECT_EQ(Settings().ReadProxySettings("行情站点信息", proxy), 1);
    EXPECT_EQ(proxy.address, "proxy.local");
    EXPECT_EQ(proxy.port, 1080);
    EXPECT_EQ(proxy.type, 1);
    EXPECT_EQ(proxy.user, "pu");
    EXPECT_EQ(proxy.password, "pp");
    EXPECT_EQ(Settings().ReadProxySettings(nullptr, proxy), 0);
}

TEST_F(SiteSettingsTest, BinaryValuesAreWrittenInThePlainLetterForm) {
    const BYTE bytes[] = {0x00, 0x7F, 0xF0};
    ASSERT_TRUE(Settings().WriteBinary("数据", "块", bytes, sizeof bytes));
    // Low half first, counted from 'A': 0x00 gives "AA", 0x7F gives 'P' for 15 and 'H' for 7, and
    // 0xF0 gives "AP".
    EXPECT_EQ(Settings().ReadString("数据", "块"), "AAPHAP");
    std::vector<BYTE> read;
    ASSERT_TRUE(Settings().ReadBinary("数据", "块", read));
    EXPECT_EQ(read, std::vector<BYTE>(bytes, bytes + sizeof bytes));
    // A missing key also empties the vector, so a caller cannot mistake the bytes of an earlier
    // read for new ones.
    EXPECT_FALSE(Settings().ReadBinary("数据", "无", read));
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(Settings().WriteInt("数据", "数", -5));
    EXPECT_EQ(Settings().ReadInt("数据", "数", 0), -5);
}

}  // namespace
}  // namespace commtest
