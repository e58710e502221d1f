#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace
