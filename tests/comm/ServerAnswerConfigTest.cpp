/*
 * Checks how a server's configuration answer changes a local settings file, and how user rights
 * answer lookups. An answer is built as a packet, applied, and the file is then read back: a text
 * with the force flag at 0 is merged, one with 1 replaces the file and keeps the former as Bak.
 * The return value is 1 only for a replacement, so a merge and a refusal both give 0 and the file
 * has to be looked at as well. The kill tests repeat the install under interruption and demand a
 * file that holds a single version.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/ForcedServerConfig.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/KillLoop.h"

namespace commtest {
namespace {

// A forced-configuration answer naming the path, with the text.
std::string ForcedConfig(const std::string& path, const std::string& text, int declared = -1) {
    RequestHeader header;
    header.type = kPacketForcedConfig;
    ForcedConfigHead head{};
    // The head starts zeroed and the copy stops one byte short, so the path stays terminated
    // however long it is.
    path.copy(head.path, sizeof head.path - 1);
    // The length includes the zero byte written after the text. A declared value such as 4000 lets
    // a test promise more than the packet carries.
    head.textLength = declared >= 0 ? declared : static_cast<int>(text.size()) + 1;
    PacketWriter out(header);
    out.Put(head);
    out.Bytes(text);
    out.Zeros(1);
    return out.Take();
}

int Apply(const std::string& answer) {
    return ApplyForcedServerConfig(reinterpret_cast<const BYTE*>(answer.data()), static_cast<int>(answer.size()));
}

CString Settings(const char* name) { return GetAppPath(kPathSetting) + name; }

constexpr char kLocal[] = "[站点公共信息]\r\n当前版本号=1\r\n[行情甲]\r\n本地=保留\r\n服务器=旧\r\n";

TEST(ForcedServerConfigTest, AnUnforcedTextMergesSectionBySectionAndKeepsLocalKeys) {
    WriteProgramFile(Settings("Communication.ini"), kLocal);
    const std::string text = "[站点公共信息]\r\n当前版本号=7\r\n强制使用服务器配置=0\r\n[行情乙]\r\na=1\r\n[行情甲]\r\n服务器=新\r\n";
    // Only the file name of the sent path counts: the folder on D: is ignored and the local
    // settings folder is used.
    EXPECT_EQ(Apply(ForcedConfig("D:\\Other\\Setting\\Communication.ini", text)), 0);
    const CString file = Settings("Communication.ini");
    EXPECT_EQ(IniGetString("站点公共信息", "当前版本号", "", file), "7");
    EXPECT_EQ(IniGetString("行情甲", "本地", "", file), "保留");
    EXPECT_EQ(IniGetString("行情甲", "服务器", "", file), "新");
    EXPECT_EQ(IniGetString("行情乙", "a", "", file), "1");
    EXPECT_FALSE(plat::ReadFileContents((file + "Bak").str()).has_value());
}

TEST(ForcedServerConfigTest, AForcedTextReplacesTheFileAndKeepsTheFormerAsBak) {
    const CString file = Settings("Communication.ini");
    // An older Bak must give way to the file that is being replaced now.
    WriteProgramFile(file + "Bak", "stale");
    WriteProgramFile(file, kLocal);
    const std::string text = "[站点公共信息]\r\n强制使用服务器配置=1\r\n[行情乙]\r\na=1\r\n";
    EXPECT_EQ(Apply(ForcedConfig("Communication.ini", text)), 1);
    EXPECT_EQ(plat::ReadFileContents(file.str()), text);
    EXPECT_EQ(plat::ReadFileContents((file + "Bak").str()), std::string(kLocal));
}

TEST(ForcedServerConfigTest, AnswersNamingNoSettingsFileOrShortOfTheirTextAreRefused) {
    const std::string text = "[站点公共信息]\r\n强制使用服务器配置=1\r\n";
    // The first path names an executable, the second no file at all, and the third answer declares
    // 4000 bytes it does not have. The text carries the force flag, so an accepted answer would
    // have returned 1.
    for (const std::string& answer :
         {ForcedConfig("..\\..\\evil.exe", text), ForcedConfig("C:\\", text), ForcedConfig("x.ini", text, 4000)}) {
        EXPECT_EQ(Apply(answer), 0);
    }
    EXPECT_FALSE(plat::ReadFileContents(Settings("x.ini").str()).has_value());
}

// Version v of a server's configuration: every value of it says v, and
// its length changes from version to version.
std::string ConfigVersion(int version, bool forced) {
    const std::string v = std::to_string(version);
    std::string text = "[站点公共信息]\r\n强制使用服务器配置=" + std::string(forced ? "1" : "0") + "\r\n当前版本号=" + v + "\r\n";
    for (const char* section : {"行情甲", "行情乙", "资讯"}) {
        text += "[" + std::string(section) + "]\r\n";
        // The padding is version * 7 % 50 dots: 7 for version 1, 14 for version 2, 6 for version
        // 8. Neighbouring versions thus differ in length, and leftovers of a longer text would
        // show.
        for (int key = 0; key < 6; ++key) text += "k" + std::to_string(key) + "=" + v + std::string(version * 7 % 50, '.') + "\r\n";
    }
    return text;
}

// The one version every value of the file says; nullopt for a file that
// is missing or mixes versions.
std::optional<int> HeldConfigVersion(int reported) {
    const CString file = Settings("Communication.ini");
    std::optional<int> held;
    for (const char* section : {"站点公共信息", "行情甲", "行情乙", "资讯"}) {
        std::vector<CString> keys;
        // A section that is missing or has no keys counts as a damaged file, not as an old
        // version.
        if (!IniReadSectionKeys(section, keys, file) || keys.empty()) return std::nullopt;
        for (const CString& key : keys) {
            if (key == "强制使用服务器配置") continue;
            // atoi stops at the first dot, so the padding does not disturb the number.
            const int version = std::atoi(IniReadLongString(section, key, "", file));
            // One version above the reported one is allowed, since an install can finish its file
            // and be killed before that is reported. Any value that differs from the first one
            // read means a mixture.
            if (held.value_or(version) != version || (version != reported && version != reported + 1)) return std::nullopt;
            held = version;
        }
    }
    return held;
}

class ForcedConfigKillTest : public ::testing::TestWithParam<bool> {
protected:
    static bool Install(int version) {
        // Success is the return value that fits the mode, 1 when replacing and 0 when merging.
        const int replaced = Apply(ForcedConfig("Communication.ini", ConfigVersion(version, GetParam())));
        return replaced == (GetParam() ? 1 : 0);
    }
    static void Reset() { WriteProgramFile(Settings("Communication.ini"), ConfigVersion(0, GetParam())); }
};

// Replaced or merged, a configuration install that is killed leaves the
// former file or the new one, and the temporaries go at the next start.
TEST_P(ForcedConfigKillTest, AKilledInstallLeavesTheOldOrTheNewFile) {
    Reset();
    testsupport::KillLoop kills(GetParam() ? 1405 : 1406);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), Install, HeldConfigVersion, Reset);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
    // One undisturbed install follows the kills. Its version 1000 is checked against 999 reported,
    // and no hidden file may remain beside the settings.
    ASSERT_TRUE(testsupport::KillLoop::RunToEnd(Install, 1000));
    EXPECT_EQ(HeldConfigVersion(999), 1000);
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath(Settings("Communication.ini").str()).parent_path()), 0);
}

INSTANTIATE_TEST_SUITE_P(ReplacedAndMerged, ForcedConfigKillTest, ::testing::Bool());

TEST(UserRightsTest, LookupsAnswerTheirDefaultsUnlessRightsAreInForce) {
    CUserRights rights;
    // An entry of 1 denies: once rights are enabled, id 5 is hidden, while 6, which has no entry,
    // stays visible.
    rights.infoMap[5] = 1;
    rights.groupMap["g"].value = 1;
    rights.listMap["l"].value = 3;
    EXPECT_TRUE(rights.CanViewInfo(5));
    EXPECT_TRUE(rights.CanViewGroup("g"));
    EXPECT_EQ(rights.LookupGroupValue("l", "g"), 1);
    rights.enabled = 1;
    EXPECT_FALSE(rights.CanViewInfo(5));
    EXPECT_TRUE(rights.CanViewInfo(6));
    EXPECT_FALSE(rights.CanViewGroup("g"));
    EXPECT_TRUE(rights.CanViewGroup("other"));
    EXPECT_EQ(rights.LookupListValue("l"), 3);
    // An unknown list answers 1. For groups the default depends on the list: an unknown group in a
    // known list gives 0, an unknown list gives 1.
    EXPECT_EQ(rights.LookupListValue("none"), 1);
    EXPECT_EQ(rights.LookupGroupValue("l", "g"), 1);
    EXPECT_EQ(rights.LookupGroupValue("l", "none"), 0);
    EXPECT_EQ(rights.LookupGroupValue("none", "g"), 1);
    rights.Clear();
    EXPECT_TRUE(rights.CanViewInfo(5));
    // Clear sets this value to 1, not to 0.
    EXPECT_EQ(rights.value4, 1);
}

}  // namespace
}  // namespace commtest
