#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
