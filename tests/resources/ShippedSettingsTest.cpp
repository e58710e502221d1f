#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "comm/PinyinInitials.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/FileSystem.h"
#include "resources/ShippedSettings.h"

namespace {

constexpr char kFolder[] = "C:\\JolenStar\\Setting\\";

TEST(ShippedSettingsTest, MissingFilesAreWrittenInGbkAndTheUsersKept) {
    ASSERT_TRUE(plat::CreateFolders(kFolder));
    const std::string tabs = std::string(kFolder) + "ReportTab.ini";
    ASSERT_TRUE(InstallShippedSettings(kFolder));
    const std::optional<std::string> shipped = plat::ReadFileContents(tabs);
    ASSERT_TRUE(shipped.has_value());
    EXPECT_NE(shipped->find("[1000]"), std::string::npos);
    EXPECT_NE(shipped->find("上证A股=82;100;1101"), std::string::npos);

    ASSERT_TRUE(plat::ReplaceFileContents(tabs, "[1000]\n"));
    EXPECT_TRUE(InstallShippedSettings(kFolder));
    EXPECT_EQ(plat::ReadFileContents(tabs), "[1000]\n");
}

// The tip of the day reads "tips.txt" line by line: a tip, then maybe its
// header after a tab.
TEST(ShippedSettingsTest, TheTipsOfTheDayAreShippedOnePerLine) {
    ASSERT_TRUE(plat::CreateFolders(kFolder));
    ASSERT_TRUE(InstallShippedSettings(kFolder));
    const std::optional<std::string> tips = plat::ReadFileContents(std::string(kFolder) + "tips.txt");
    ASSERT_TRUE(tips.has_value());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < tips->size();) {
        const std::size_t end = tips->find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the last tip ends its line";
        lines.push_back(tips->substr(start, end - start));
        start = end + 1;
    }
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')),
              "在任何页面直接键入股票代码、名称或拼音首字母，键盘精灵会列出相符的证券，选中后按回车即可打开。");
    for (const std::string& line : lines) {
        EXPECT_GT(line.find('\t'), 0u) << line;
        EXPECT_LE(std::count(line.begin(), line.end(), '\t'), 1) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
}

// The alarms play "AlarmSound.wav" from the settings folder: it is shipped
// as a short, audible wave of 16-bit mono samples whose lengths agree.
TEST(ShippedSettingsTest, TheAlarmSoundIsShippedAsAShortAudibleWave) {
    ASSERT_TRUE(plat::CreateFolders(kFolder));
    ASSERT_TRUE(InstallShippedSettings(kFolder));
    const std::optional<std::string> wave = plat::ReadFileContents(std::string(kFolder) + "AlarmSound.wav");
    ASSERT_TRUE(wave.has_value());
    plat::ByteReader reader(*wave);
    EXPECT_EQ(reader.View(4), "RIFF");
    EXPECT_EQ(reader.U32(), wave->size() - 8);
    EXPECT_EQ(reader.View(8), "WAVEfmt ");
    EXPECT_EQ(reader.U32(), 16u);
    EXPECT_EQ(reader.U16(), 1u) << "PCM";
    EXPECT_EQ(reader.U16(), 1u) << "mono";
    const std::uint32_t rate = reader.U32();
    EXPECT_EQ(reader.U32(), rate * 2);
    EXPECT_EQ(reader.U16(), 2u);
    EXPECT_EQ(reader.U16(), 16u);
    EXPECT_EQ(reader.View(4), "data");
    const std::uint32_t bytes = reader.U32();
    ASSERT_EQ(bytes, reader.Remaining());
    EXPECT_GT(bytes, rate / 5) << "long enough to be heard";
    EXPECT_LT(bytes, rate * 2 * 2) << "shorter than two seconds";
    int peak = 0;
    while (reader.Remaining() >= 2) peak = std::max(peak, std::abs(static_cast<int>(reader.I16())));
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 32767) << "never clipped";
}

// The pinyin table lists every Chinese character of GBK under the initial
// of each reading; a folder's own table (as the sample writes one) gains
// the characters it lacks and keeps its own.
TEST(ShippedSettingsTest, ThePinyinTableGivesEveryCharacterTheInitialsOfAllItsReadings) {
    using namespace std::string_literals;
    ASSERT_TRUE(plat::CreateFolders(kFolder));
    const std::string table = std::string(kFolder) + "pyjc.dat";
    ASSERT_TRUE(plat::ReplaceFileContents(table, "[H]\r\nH=行\r\n[A]\r\nA=Ａ\r\n"));
    ASSERT_TRUE(InstallShippedSettings(kFolder));
    LoadPinyinTable();
    const struct {
        const char* name;
        std::string initials;
    } kCases[] = {
        {"钢铁老厂", "GTLC"s + std::string(12, '\0')},
        // 行: hang, xing; 重: chong, zhong; 长: chang, zhang.
        {"银行", "YH\0\0YX\0\0"s + std::string(8, '\0')},
        {"重型机械厂", "CXJXZXJX"s + std::string(8, '\0')},
        {"长行", "CH\0\0ZX\0\0CX\0\0ZH\0\0"s},
        // The folder's own character stays; a character beyond GB2312.
        {"Ａ股", "AG"s + std::string(14, '\0')},
        {"龘", "D"s + std::string(15, '\0')},
    };
    for (const auto& [name, initials] : kCases) {
        char buffer[kPinyinInitialsLength];
        BuildPinyinInitials(name, buffer, static_cast<int>(std::strlen(name)));
        EXPECT_EQ(std::string(buffer, sizeof buffer), initials) << name;
    }
    // Installed again, the merged table is left as it is.
    const std::optional<std::string> merged = plat::ReadFileContents(table);
    ASSERT_TRUE(InstallShippedSettings(kFolder));
    EXPECT_EQ(plat::ReadFileContents(table), merged);
}

}  // namespace
