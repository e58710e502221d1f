/*
 * Starts two copies of a helper program on one run folder and checks through their link that a
 * message reaches the running copy and that the second copy makes the first one end. Instance
 * spawns and reaps a copy, the copy's text report tells what it did, and the rendezvous file in
 * the folder tells which copy is currently reachable. The steps build on each other: a copy must
 * have published its Pid before Ask, and must have ended before its report is compared.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Clock.h"
#include "platform/win/InstanceLink.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

extern char** environ;

namespace gtktest {
namespace {

constexpr auto kInstanceWait = std::chrono::seconds(10);

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kInstanceWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A copy of the test program's instance program, which the test ends
// itself when the copy outlives the test.
class Instance {
public:
    // The char pointers point into the strings of arguments, so that vector must be complete
    // before argv is filled and must outlive the spawn. The null at the end closes the list. A
    // failed spawn leaves pid_ at -1, which the destructor skips.
    Instance(const std::filesystem::path& folder, const std::string& title) : report_(folder.parent_path() / (title + ".txt")) {
        std::vector<std::string> arguments{JS_DESKTOP_INSTANCE, folder.string(), title, report_.string()};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, JS_DESKTOP_INSTANCE, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~Instance() {
        // Once status_ is set the copy has been reaped and its process id may belong to another
        // process, so it must not be signalled again.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    std::string Report() const { return FileText(report_); }
    // The exit code once the copy has ended by itself.
    std::optional<int> EndedWith() {
        if (!status_) {
            int status = 0;
            // With WNOHANG waitpid gives 0 while the copy still runs. A child can be reaped only
            // once, so the status is kept for later calls.
            if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return std::nullopt;
            status_ = status;
        }
        return WIFEXITED(*status_) ? std::optional<int>(WEXITSTATUS(*status_)) : std::nullopt;
    }

private:
    std::filesystem::path report_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

TEST(InstanceLinkDesktopTest, TwoCopiesExchangeAMessageAndTheNewerOneEndsTheOlder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    plat::Clock::InstallReal();
    const std::filesystem::path folder = testsupport::ProgramFolder() / "run";
    const auto publishedBy = [&](const Instance& copy) {
        // The newlines on both sides keep Pid=12 from matching a line Pid=123.
        return FileText(folder / plat::InstanceLink::kRendezvousName).find("\nPid=" + std::to_string(copy.Pid()) + "\n") !=
               std::string::npos;
    };

    Instance older(folder, "older");
    ASSERT_TRUE(WaitUntil([&] { return publishedBy(older); }));
    // The expected answer is the first number plus one: 0x600000 is 6291456, so 6291457 comes
    // back, and further down 1 gives 2.
    EXPECT_EQ(plat::InstanceLink::Ask(folder, "send 0x406 0x600000 600000"), "ok 6291457");

    Instance newer(folder, "newer");
    ASSERT_TRUE(WaitUntil([&] { return publishedBy(newer); }));
    EXPECT_EQ(older.EndedWith(), 0);
    EXPECT_EQ(older.Report(), "started 0\n0x406 0x600000 600000\nflushed\n");
    EXPECT_EQ(plat::InstanceLink::Ask(folder, "send 0x406 1"), "ok 2");

    EXPECT_EQ(plat::InstanceLink::Ask(folder, "end"), "ok");
    EXPECT_EQ(newer.EndedWith(), 0);
    // This message carried no text, hence the blank before the line end.
    EXPECT_EQ(newer.Report(), "started " + std::to_string(older.Pid()) + "\n0x406 0x1 \nflushed\n");
    EXPECT_FALSE(std::filesystem::exists(folder / plat::InstanceLink::kSocketName));
}

}  // namespace
}  // namespace gtktest
