/*
 * Tests the link through which a running copy takes requests from other programs, and through
 * which a later copy ends an earlier one. The fixture supplies the link's folder, a main window
 * that keeps the text it is handed and a sink that collects notices. Requests are made on a second
 * thread while the test thread pumps, because the window that has to answer belongs to the test
 * thread. A link is started before a window is published through it, and the rendezvous file is
 * read back from the folder. The last two tests open no link and check which folder a given
 * environment leads to.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/core/ProcessIdentity.h"
#include "platform/sys/NoticeLog.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/win/InstanceLink.h"
#include "platform/win/WindowDataApi.h"
#include "tests/platform/win/WindowTest.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/TestEnvironment.h"

namespace wintest {
namespace {

constexpr auto kAnswerLimit = std::chrono::seconds(10);

class InstanceLinkTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // SetNoticeSink hands back the sink it replaces, which TearDown needs. The text comes as a
        // view, so it is copied into a string that outlives the call.
        previousSink_ = plat::SetNoticeSink([this](std::string_view text) { notices_.emplace_back(text); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before notices_ is destroyed. Sink first
        // and base class second is the reverse of SetUp.
        plat::SetNoticeSink(previousSink_);
        WindowTest::TearDown();
    }

    // A main window that answers 0x406 with wParam + 1 and keeps the text.
    HWND MainWindow() {
        const HWND hwnd = MakeTopLevel();
        Handle(hwnd, plat::InstanceLink::kLinkMessage, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) {
            texts_.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "<none>");
            return std::optional<LRESULT>(static_cast<LRESULT>(wParam + 1));
        });
        return hwnd;
    }

    // Asks as another program would, serving this thread's windows until
    // the answer comes.
    std::string Ask(const std::string& request) const {
        // The request blocks until its reply, and this thread has to stay free to handle the
        // message it causes. Capturing by reference holds on either return, as a future from
        // std::async waits for its thread when it is destroyed.
        auto answer = std::async(std::launch::async, [&] { return plat::InstanceLink::Ask(folder_, request); });
        const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        // Each turn waits at most 1 ms and then pumps; without the pumping, the message sent to
        // the main window would stay unanswered.
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            Pump();
            if (std::chrono::steady_clock::now() > deadline) return "<no answer in time>";
        }
        return answer.get().value_or("<none>");
    }

    // Reads the file as raw bytes, so line ends are compared exactly. A file that cannot be opened
    // gives an empty string.
    std::string Rendezvous() const {
        std::ifstream in(folder_ / plat::InstanceLink::kRendezvousName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Not created by the fixture: the stale socket test makes it itself, and its mkdir would fail
    // if the folder were already there.
    const std::filesystem::path folder_ = testsupport::ProgramFolder() / "run";
    // Exits and terminations are recorded here rather than carried out. The copies under test
    // share this process, so a real one would end the test run.
    testsupport::FakeProcessControl processes_;
    std::vector<std::string> texts_;
    std::vector<std::string> notices_;

private:
    plat::NoticeSink previousSink_;
};

TEST_F(InstanceLinkTest, AnotherProgramHandsThePublishedMainWindowMessage0x406) {
    plat::InstanceLink link(folder_);
    // Zero means that no other copy held the folder. Start gives the older copy's process id when
    // it ended one, and no value at all when the folder is refused.
    ASSERT_EQ(link.Start(), 0u);
    // Before the main window is published there is no one to tell.
    EXPECT_EQ(Ask("send 0x406 1"), "error no window");
    const HWND frame = MainWindow();
    ASSERT_TRUE(link.Publish(frame, "岚穗行情软件"));
    // The file is compared whole, so the keys, their order and the closing newline all count. The
    // handle is written in decimal, and the title goes in as GBK and comes out as UTF-8.
    EXPECT_EQ(Rendezvous(), "Handle=" + std::to_string(frame.value) + "\nName=" + plat::RealModulePath().string() +
                                "\nTitle=" + plat::GbkToUtf8("岚穗行情软件") + "\nPid=" + std::to_string(getpid()) +
                                "\nSocket=" + (folder_ / plat::InstanceLink::kSocketName).string() + "\n");

    struct Case {
        std::string request;
        std::string reply;
    };
    // The refused cases: a message number that is not allowed, a wParam of 33 bits, a missing
    // wParam, and a text and a line that are too long. Length is judged before content, as the 600
    // x's would otherwise be an unknown request.
    for (const Case& c : {
             // Numbers may be hexadecimal or decimal: 0x600000 is 6291456, to which the window
             // adds 1, and 1030 is 0x406.
             Case{"send 0x406 0x600000 600000", "ok 6291457"},
             Case{"send 1030 1", "ok 2"},
             Case{"send 0x406 0x1 " + plat::GbkToUtf8("行情"), "ok 2"},
             Case{"send 0x10 1", "error message not allowed"},
             Case{"send 0x406 0x100000000", "error bad number"},
             Case{"send 0x406", "error bad number"},
             Case{"send 0x406 1 " + std::string(300, 'x'), "error text too long"},
             Case{"hello", "error unknown request"},
             Case{"end now", "error unknown request"},
             Case{std::string(600, 'x'), "error line too long"},
         }) {
        // The request is cut to 40 characters so that the long cases do not flood a failure
        // report.
        EXPECT_EQ(Ask(c.request), c.reply) << c.request.substr(0, 40);
    }
    // Only the three accepted sends reached the window. The UTF-8 text of the third arrives as GBK
    // again.
    EXPECT_EQ(texts_, (std::vector<std::string>{"600000", "<none>", "行情"}));
}

TEST_F(InstanceLinkTest, ANewerCopyEndsTheOlderOneAndTakesTheLink) {
    // Held by pointer so that it can be destroyed while the newer link lives on.
    auto older = std::make_unique<plat::InstanceLink>(folder_, 500);
    ASSERT_EQ(older->Start(), 0u);
    ASSERT_TRUE(older->Publish(MainWindow(), "older"));

    // The older copy runs its flush hooks when asked; as it does not go
    // (the process table is a test's), it is ended through the table.
    plat::InstanceLink newer(folder_, 500);
    // Both links live in this process, so the id of the copy that was ended is the test's own.
    EXPECT_EQ(newer.Start(), static_cast<DWORD>(getpid()));
    // The older link goes after the newer one has taken the folder; the Ask at the end shows that
    // the newer one's socket survives this.
    older.reset();
    // The exit is recorded without ending anything, so the process is still there and is then
    // terminated by id, also with code 0.
    EXPECT_EQ(processes_.exits, std::vector<UINT>{0});
    EXPECT_EQ(processes_.terminated, (std::vector<std::pair<DWORD, UINT>>{{static_cast<DWORD>(getpid()), 0}}));
    // Both say who ends whom, with their program folders: the other's as
    // its environment named it at its start (this test's was set after).
    const auto copy = [](const std::filesystem::path& folder) {
        return "process " + std::to_string(getpid()) + " (" + plat::RealModulePath().string() + ") on " +
               plat::ProgramFolder::Identity(folder);
    };
    const std::string other = copy(plat::ProgramFolderOfProcess(static_cast<DWORD>(getpid())));
    const std::string self = "this " + copy(plat::ProgramFolder::HostFolder());
    // The asking side reports before the asked one. Both describe the same process, so beyond the
    // word "this" the two descriptions can differ only in the program folder.
    EXPECT_EQ(notices_, (std::vector<std::string>{"instance link: asks " + other + " to end, as it holds " +
                                                      (folder_ / plat::InstanceLink::kSocketName).string() + "; " + self,
                                                  "instance link: asked to end by " + other + "; " + self}));

    const HWND frame = MainWindow();
    ASSERT_TRUE(newer.Publish(frame, "newer"));
    // The newline is part of the search, so a longer handle that begins with the same digits does
    // not match.
    EXPECT_NE(Rendezvous().find("Handle=" + std::to_string(frame.value) + "\n"), std::string::npos);
    EXPECT_EQ(Ask("send 0x406 41"), "ok 42");
}

TEST_F(InstanceLinkTest, AStaleSocketIsReplacedAndAFolderOthersCanEnterIsRefused) {
    // Closed to everyone but the user, which the link accepts; the same folder is opened up
    // further down and then refused.
    ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
    {
        // A socket file whose program has gone.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string file = (folder_ / plat::InstanceLink::kSocketName).string();
        std::memcpy(address.sun_path, file.c_str(), file.size() + 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Closing a bound socket leaves its file behind. Nobody listens on it, yet a plain bind to
        // the same path would fail with the address in use.
        close(fd);
    }
    {
        plat::InstanceLink link(folder_);
        // Zero again: a file that nobody answers on does not count as another copy.
        EXPECT_EQ(link.Start(), 0u);
        EXPECT_TRUE(link.Publish(MainWindow(), "main"));
    }
    // Gone with the link that made them.
    EXPECT_FALSE(std::filesystem::exists(folder_ / plat::InstanceLink::kSocketName));
    EXPECT_FALSE(std::filesystem::exists(folder_ / plat::InstanceLink::kRendezvousName));

    // Mode 0755 lets other users in. Start then gives no value, Publish fails as well, and the one
    // notice shows that replacing the stale socket earlier was not reported.
    chmod(folder_.c_str(), 0755);
    plat::InstanceLink open(folder_);
    EXPECT_FALSE(open.Start().has_value());
    EXPECT_FALSE(open.Publish(MainWindow(), "main"));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("not the user's alone"), std::string::npos);
}

// Sets an environment variable for its lifetime.
class EnvironmentValue {
public:
    // Saves the value and leaves the setting to the test. An unset variable keeps saved_ empty,
    // which differs from one set to an empty string. The value is copied because a later setenv
    // may invalidate the pointer from getenv.
    explicit EnvironmentValue(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentValue() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Borrowed, so the name has to outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(InstanceLinkFolderTest, EachProgramFolderHasALinkOfItsOwn) {
    const std::string ours = testsupport::ProgramFolder().string();
    const EnvironmentValue runtime("XDG_RUNTIME_DIR"), data("XDG_DATA_HOME"), program("JOLENSTAR_HOME");
    // Sets or clears all three variables on each call, so a result depends on the arguments alone
    // and not on the call before.
    auto linkFor = [](const char* home, const std::string& programFolder) {
        setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
        setenv("XDG_DATA_HOME", home, 1);
        if (programFolder.empty()) {
            unsetenv("JOLENSTAR_HOME");
        } else {
            setenv("JOLENSTAR_HOME", programFolder.c_str(), 1);
        }
        return plat::InstanceLink::DefaultFolder().string();
    };
    const std::string home = ours + "/data";
    const std::string standard = linkFor(home.c_str(), "");
    const std::string named = linkFor(home.c_str(), home + "/jolenstar/");
    const std::string one = linkFor(home.c_str(), ours + "/one");
    const std::string oneAgain = linkFor(home.c_str(), ours + "/one/");
    const std::string two = linkFor(home.c_str(), ours + "/two");
    EXPECT_EQ(standard, "/run/user/7/jolenstar");
    EXPECT_EQ(named, standard) << "the default folder named by JOLENSTAR_HOME";
    EXPECT_EQ(one.rfind("/run/user/7/jolenstar-", 0), 0u) << one;
    // Seventeen more characters: a hyphen and a key of sixteen, as in the pinned name below.
    EXPECT_EQ(one.size(), standard.size() + 17);
    EXPECT_EQ(oneAgain, one);
    EXPECT_NE(two, one);
    // The key is part of a folder on disk: the same program folder keeps it.
    EXPECT_EQ(linkFor(home.c_str(), "/pinned/program"), "/run/user/7/jolenstar-2bbefff0713beb9b");
}

// Two copies on one folder hold one link however they name the folder, so
// the later asks the earlier to end; a relative name is taken from the
// copy's working folder.
TEST(InstanceLinkFolderTest, EveryNameOfAProgramFolderLeadsToItsLink) {
    const std::filesystem::path ours = testsupport::ProgramFolder();
    const EnvironmentValue runtime("XDG_RUNTIME_DIR"), data("XDG_DATA_HOME"), program("JOLENSTAR_HOME");
    setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    setenv("XDG_DATA_HOME", (ours / "data").c_str(), 1);
    // The folders have to exist, as the symbolic links below can only be followed to real ones.
    std::filesystem::create_directories(ours / "data" / "jolenstar");
    std::filesystem::create_directories(ours / "one");
    std::filesystem::create_directory_symlink(ours / "one", ours / "link");
    std::filesystem::create_directory_symlink(ours / "data" / "jolenstar", ours / "default");
    auto linkFor = [](const std::filesystem::path& programFolder) {
        setenv("JOLENSTAR_HOME", programFolder.c_str(), 1);
        return plat::InstanceLink::DefaultFolder().string();
    };
    const std::string one = linkFor(ours / "one");
    EXPECT_EQ(linkFor(ours / "link"), one);
    // Goes through the link, back up to the parent and into the same folder; the empty last part
    // adds a trailing slash.
    EXPECT_EQ(linkFor(ours / "link" / ".." / "one" / ""), one);
    EXPECT_EQ(linkFor(ours / "default"), "/run/user/7/jolenstar");
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(ours);
    const std::string relative = linkFor("one");
    // The working folder belongs to the whole process, so it is put back before anything else
    // runs.
    std::filesystem::current_path(working);
    EXPECT_EQ(relative, one);
}

}  // namespace
}  // namespace wintest
