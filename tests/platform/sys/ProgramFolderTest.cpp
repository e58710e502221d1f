/*
 * Checks that the program folder is worked out from the environment at each call: JOLENSTAR_HOME
 * names it directly, and without that it is jolenstar below XDG_DATA_HOME, created if absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sys/ProgramFolder.h"
#include "tests/support/TestEnvironment.h"

TEST(ProgramFolderTest, HomeComesFromTheEnvironmentOnEveryCall) {
    EXPECT_EQ(plat::ProgramFolder::HostFolder(), testsupport::ProgramFolder());
    // Both paths are copied before the variables change.
    std::string home = testsupport::ProgramFolder().string();
    std::string data = home + "/xdg";
    unsetenv("JOLENSTAR_HOME");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(plat::ProgramFolder::HostFolder(), std::filesystem::path(data) / "jolenstar");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(data) / "jolenstar"));
    unsetenv("XDG_DATA_HOME");
    // Put back so that code run later in this process finds the test's folder again.
    setenv("JOLENSTAR_HOME", home.c_str(), 1);
    EXPECT_EQ(plat::ProgramFolder::StateFolder(), testsupport::ProgramFolder() / ".platform");
}
