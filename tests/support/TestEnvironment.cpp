/*
 * Starts the test programs and isolates their tests from one another. main sets the time zone and
 * fonts, then either runs a child body and exits with its result or registers a listener and runs
 * the tests. Around a test the listener makes and removes the program folder, restarts the clock
 * and calls the resets added through AddPerTestReset.
 */
#include "tests/support/TestEnvironment.h"

#include "tests/support/ChildProcess.h"

#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

std::filesystem::path& CurrentFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Built on first use, so AddPerTestReset also works from static initialisers in other files,
// whatever order they run in.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-test-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so pattern then holds the folder's name.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Ten minutes before GetTickCount wraps.
constexpr std::uint64_t kTestStartMs = 0x100000000ull - 600000;

class ProgramFolderListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        CurrentFolder() = MakeTempFolder();
        setenv("JOLENSTAR_HOME", CurrentFolder().c_str(), 1);
        plat::Clock::InstallVirtual(kTestStartMs, kTestUnixTime);
        // Last, because a reset may read the new folder or clock.
        for (auto& reset : Resets()) reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::error_code ignored;
        std::filesystem::remove_all(CurrentFolder(), ignored);
        CurrentFolder().clear();
    }
};

}  // namespace

const std::filesystem::path& ProgramFolder() { return CurrentFolder(); }

void AddPerTestReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

}  // namespace testsupport

namespace {

// Objects saved at exit write into the last test's program folder after
// its test removed it; this runs after them and removes it again.
void RemoveLastProgramFolder() {
    // OnTestEnd has cleared CurrentFolder() by now, but the variable still names the last folder.
    // The name check spares a folder that MakeTempFolder did not make.
    const char* folder = std::getenv("JOLENSTAR_HOME");
    if (folder == nullptr || std::string_view(folder).find("jolenstar-test-") == std::string_view::npos) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    setenv("FONTCONFIG_FILE", JS_SOURCE_DIR "/resources/fonts.conf", 1);
    if (const auto childExit = testsupport::ChildProcess::RunRegisteredBody()) return *childExit;
    // Not in a child body: its program folder is its parent's.
    std::atexit(RemoveLastProgramFolder);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ProgramFolderListener);
    return RUN_ALL_TESTS();
}
