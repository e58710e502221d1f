/*
 * Checks how processes are listed, started, identified and ended, first against a fake process
 * control and then against the real system. The ProcessTest cases use the fake to see which calls
 * are made, while the SystemProcessTest and TerminationSignalTest cases start child copies of this
 * program, whose behaviour is registered by name with ChildProcess::Register. A child reports 1
 * once it is set up, and the parent must wait for that before it signals or inspects it. Flush
 * hooks, the work a process does before it ends, are the thread running through both halves.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/core/ProcessApi.h"
#include "platform/core/ProcessIdentity.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/sys/ProgramFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/TestEnvironment.h"

namespace process_test {

class ProcessTest : public ::testing::Test {
protected:
    // The hooks are registered for the whole program and capture locals of the test by reference.
    // Left in place, they would run on dead variables at a later flush.
    void TearDown() override {
        for (int id : hooks_) plat::RemoveFlushHook(id);
    }
    // Keeps the id, so that TearDown takes the hook out again even when the test stops early.
    void AddHook(std::function<void()> hook) { hooks_.push_back(plat::AddFlushHook(std::move(hook))); }

    testsupport::FakeProcessControl fake_;
    std::vector<int> hooks_;
};

}  // namespace process_test

using process_test::ProcessTest;

TEST_F(ProcessTest, EndingOurOwnProcessRunsTheFlushHooksFirst) {
    std::vector<std::string> ran;
    AddHook([&] { ran.push_back("write queue"); });
    // A hook that throws must not keep the ones after it from running.
    AddHook([&] { throw std::runtime_error("profile failed"); });
    int removed = plat::AddFlushHook([&] { ran.push_back("removed"); });
    AddHook([&] { ran.push_back("bar state"); });
    plat::RemoveFlushHook(removed);

    EXPECT_EQ(GetCurrentProcessId(), 100u);
    // Process 7 is not ours, so it is terminated with exit code 3 and our hooks stay untouched.
    EXPECT_TRUE(plat::EndProcess(7, 3));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(fake_.terminated, (std::vector<std::pair<DWORD, UINT>>{{7, 3}}));

    // 100 is our own id in the fake. The hooks run in the order they were added, without the
    // removed one, and then the process exits instead of being terminated.
    EXPECT_TRUE(plat::EndProcess(100, 0));
    EXPECT_EQ(ran, (std::vector<std::string>{"write queue", "bar state"}));
    EXPECT_EQ(fake_.exits, std::vector<UINT>{0});
    EXPECT_EQ(fake_.terminated.size(), 1u);
}

TEST_F(ProcessTest, AnotherProcessIsAskedToEndAndEndedAtOnceOnlyWhenItStaysPastTheWait) {
    struct Case {
        bool obeys;
        std::vector<std::pair<DWORD, UINT>> terminated;
        std::uint64_t waited;
    };
    // A process that obeys is gone at once and needs no termination. One that doesn't is
    // terminated with code 0 after the full 3000 ms.
    for (const Case& c : {Case{true, {}, 0}, Case{false, {{7, 0}}, 3000}}) {
        SCOPED_TRACE(c.obeys);
        // Set afresh for each round, so the second doesn't start from what the first left in the
        // fake.
        fake_.processes = {{100, plat::ProgramFolder::kModulePath}, {7, plat::ProgramFolder::kModulePath}};
        fake_.endsWhenAsked = c.obeys;
        fake_.asked.clear();
        fake_.terminated.clear();
        const std::uint64_t start = plat::Clock::Now();
        EXPECT_TRUE(plat::EndProcessInTime(7, 3000));
        EXPECT_EQ(fake_.asked, std::vector<DWORD>{7});
        EXPECT_EQ(fake_.terminated, c.terminated);
        EXPECT_GE(plat::Clock::Now() - start, c.waited);
        // Leaves 100 ms of slack above the expected wait, which also shows that an obedient
        // process isn't waited for to the end of the limit.
        EXPECT_LT(plat::Clock::Now() - start, c.waited + 100);
    }
    // A process that has gone is not ended; our own ends through the hooks.
    EXPECT_FALSE(plat::EndProcessInTime(8, 3000));
    // The one entry is left from the second round above; the attempt on the absent process 8 added
    // none.
    EXPECT_EQ(fake_.terminated.size(), 1u);
    EXPECT_TRUE(plat::EndProcessInTime(100, 3000));
    EXPECT_EQ(fake_.exits, std::vector<UINT>{0});
}

TEST_F(ProcessTest, ListAndStartGoThroughTheInstalledControl) {
    auto list = plat::ListProcesses();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].executable, "init");
    EXPECT_EQ(plat::StartProgram("C:\\JolenStar\\Setup.EXE", {"/JolenStar.exe"}, "C:\\JolenStar\\"), 200u);
    ASSERT_EQ(fake_.starts.size(), 1u);
    EXPECT_EQ(fake_.starts[0].program, "C:\\JolenStar\\Setup.EXE");
    EXPECT_EQ(fake_.starts[0].arguments, std::vector<std::string>{"/JolenStar.exe"});
}

TEST(SystemProcessTest, ListsThisProgramUnderItsVirtualPath) {
    bool found = false;
    for (const auto& entry : plat::ListProcesses()) {
        // No fake is installed here, so the list comes from the system, and our entry is found by
        // the real process id.
        if (entry.id == static_cast<DWORD>(getpid())) {
            found = true;
            EXPECT_EQ(entry.executable, plat::ProgramFolder::kModulePath);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    EXPECT_FALSE(plat::RealModulePath().empty());
}

// Runs the test in a working folder of its own, on a program folder
// named relative to it; both as they were afterwards.
class RelativeProgramFolder {
public:
    // The member initializer saves the old working folder before the body changes it. The program
    // folder's name may be relative, and then it is read from the new working folder.
    RelativeProgramFolder(const std::filesystem::path& working, const char* programFolder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(working);
        setenv("JOLENSTAR_HOME", programFolder, 1);
    }
    ~RelativeProgramFolder() {
        // Puts back the saved working folder, and sets the variable to the test environment's
        // folder rather than to a saved value.
        std::filesystem::current_path(previous_);
        setenv("JOLENSTAR_HOME", testsupport::ProgramFolder().c_str(), 1);
    }
    // A copy would restore the folder and the variable a second time, at the end of its own life.
    RelativeProgramFolder(const RelativeProgramFolder&) = delete;
    RelativeProgramFolder& operator=(const RelativeProgramFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Waits in the folder $PROCESS_TEST_FOLDER names, its working folder.
const bool kWaitingChild = testsupport::ChildProcess::Register(
    "SystemProcessTest.Waiting", [](const testsupport::ChildProcess::Report& report) -> bool {
        // The change of folder comes before the report: a relative program folder is resolved from
        // the working folder, so the parent may look only after it.
        if (chdir(std::getenv("PROCESS_TEST_FOLDER")) != 0) return false;
        report(1);
        for (;;) pause();
    });

// Another copy of this program counts as one only on our program folder,
// told by the folder itself, not by the text that names it: a relative
// name is the copy's working folder's, a link leads to its target.
TEST(SystemProcessTest, ACopyOnAnotherProgramFolderIsListedAsAnotherProgram) {
    const std::filesystem::path ours = testsupport::ProgramFolder();
    std::filesystem::create_directories(ours / "a" / "prog");
    std::filesystem::create_directories(ours / "b" / "prog");
    std::filesystem::create_directory_symlink(ours / "b" / "prog", ours / "link");
    // Our own program folder is now b/prog, named just "prog". The cases below are measured
    // against that folder.
    const RelativeProgramFolder inB(ours / "b", "prog");
    struct Case {
        std::string programFolder;
        std::filesystem::path working;
        bool same;
    };
    // The same text can mean another folder and another text the same one: "prog" from a is
    // a/prog, while "../link" from a leads through the link to b/prog.
    const Case cases[] = {
        {"prog", ours / "b", true},
        {"prog", ours / "a", false},
        {(ours / "b" / "prog/").string(), ours, true},
        {(ours / "link").string(), ours, true},
        {"../link", ours / "a", true},
        {(ours / "a" / "prog").string(), ours / "b", false},
        // A folder not made yet, and a copy whose environment names none.
        {"made", ours / "b", false},
        {"", ours / "b", false},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programFolder + " in " + c.working.string());
        // A child takes its environment as it is when it starts, so these variables are set before
        // it is made and put back after its report.
        setenv("JOLENSTAR_HOME", c.programFolder.c_str(), 1);
        // Without HOME as well, the copy's environment leaves nothing to derive a program folder
        // from.
        if (c.programFolder.empty()) unsetenv("HOME");
        setenv("PROCESS_TEST_FOLDER", c.working.c_str(), 1);
        testsupport::ChildProcess child("SystemProcessTest.Waiting");
        ASSERT_EQ(child.NextReport(), 1);
        // Our own folder is told by this variable too, so it must name "prog" again before the
        // processes are listed.
        setenv("JOLENSTAR_HOME", "prog", 1);
        setenv("HOME", home.c_str(), 1);
        // Fits neither expected form, so a child that is absent from the list fails both kinds of
        // case.
        std::string executable = "<not listed>";
        for (const auto& entry : plat::ListProcesses()) {
            if (entry.id == static_cast<DWORD>(child.Id())) executable = entry.executable;
        }
        if (c.same) {
            EXPECT_EQ(executable, plat::ProgramFolder::kModulePath);
        } else {
            // The other copy must appear under its host path on drive Z:, not under our program's
            // virtual path.
            EXPECT_EQ(executable.rfind("Z:\\", 0), 0u) << executable;
        }
    }
}

TEST(SystemProcessTest, AProcessAskedToEndSavesAndOneThatHangsIsEndedAtOnce) {
    testsupport::ChildProcess flushing("TerminationSignalTest.Flushing");
    testsupport::ChildProcess hanging("TerminationSignalTest.Hanging");
    // Until this report a child may not have its signal handling in place, and the request to end
    // would kill it without its hooks.
    ASSERT_EQ(flushing.NextReport(), 1);
    ASSERT_EQ(hanging.NextReport(), 1);
    // Virtual time runs about a hundred times as fast as real time.
    EXPECT_TRUE(plat::EndProcessInTime(static_cast<DWORD>(flushing.Id()), 1000000));
    // Report 2 comes from the flush hook, so the child did its saving before it ended.
    EXPECT_EQ(flushing.NextReport(), 2);
    int status = flushing.Wait();
    // The child exits by itself with 128 + 15 = 143; it isn't killed by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;

    // A short limit is enough here, as this child's hook never returns and the wait is bound to
    // run out.
    EXPECT_TRUE(plat::EndProcessInTime(static_cast<DWORD>(hanging.Id()), 1000));
    status = hanging.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // The child has been waited for, so its id no longer names a process.
    EXPECT_FALSE(plat::EndProcessInTime(static_cast<DWORD>(hanging.Id()), 1000)) << "gone";
}

// A process's start is its machine's boot and the ticks from that boot of
// its stat line, the same at every look; an ended process has none.
TEST(SystemProcessTest, TellsWhenAProcessStartedWhileItRuns) {
    const std::optional<plat::ProcessStart> own = plat::ProcessStartOf(static_cast<DWORD>(getpid()));
    ASSERT_TRUE(own.has_value());
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    EXPECT_EQ(own->boot, boot);
    EXPECT_GT(own->ticks, 0u);
    EXPECT_LE(own->time, static_cast<std::int64_t>(time(nullptr)));

    // Holds the child alive: it blocks reading the pipe until the parent closes the write end.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child has to drop its own copy of the write end, or its read would never see the end
        // of the pipe.
        close(gate[1]);
        char byte = 0;
        // At the end of the pipe read returns 0, which becomes the exit code. _exit leaves out the
        // exit handlers inherited from the test program.
        _exit(static_cast<int>(read(gate[0], &byte, 1)));
    }
    close(gate[0]);
    const std::optional<plat::ProcessStart> started = plat::ProcessStartOf(static_cast<DWORD>(child));
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->boot, boot);
    // Equal ticks are allowed, because both processes may start within one tick.
    EXPECT_GE(started->ticks, own->ticks);
    EXPECT_GE(started->time, own->time);
    EXPECT_EQ(plat::ProcessStartOf(static_cast<DWORD>(getpid()))->ticks, own->ticks);
    // Lets the child go. It must also be reaped by waitpid before the last check, since a process
    // that has ended but hasn't been waited for is still known to the system.
    close(gate[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(plat::ProcessStartOf(static_cast<DWORD>(child)).has_value());
}

TEST(SystemProcessTest, StartsAProgramWithArgumentsInAFolder) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\work\\"));
    // The shell writes its folder and first argument, then renames the file
    // into place so it appears complete.
    auto started = plat::StartProgram(
        "Z:\\bin\\sh", {"-c", "pwd > t.txt; printf '%s' \"$0\" >> t.txt; mv t.txt out.txt", "参数"},
        "C:\\JolenStar\\work\\");
    // After -c and the script, the shell takes the next argument as $0, which is how the script
    // gets at it.
    ASSERT_TRUE(started.has_value());

    // Virtual time keeps the limit of 60000 ms short in real time. Nothing notifies the condition
    // variable, so the wait depends on its predicate being tried again.
    plat::Clock::InstallVirtual(0, 1337045405);
    std::mutex lock;
    std::condition_variable never;
    std::unique_lock guard(lock);
    bool done = plat::Clock::WaitFor(never, guard, 60000,
                                     [] { return plat::PathExists("C:\\JolenStar\\work\\out.txt"); });
    // Comes before the assertion, which would otherwise leave the test with the virtual clock
    // still installed.
    plat::Clock::InstallReal();
    ASSERT_TRUE(done);
    std::string text = plat::ReadFileContents("C:\\JolenStar\\work\\out.txt").value_or("");
    std::string folder = std::filesystem::canonical(plat::HostPath("C:\\JolenStar\\work")).string();
    // The first line is the working folder as pwd prints it. The argument reaches the program as
    // UTF-8, so the GBK text is converted for the comparison.
    EXPECT_EQ(text, folder + "\n" + plat::GbkToUtf8("参数"));

    EXPECT_FALSE(plat::StartProgram("C:\\JolenStar\\NoSuchProgram.exe", {}, "").has_value());
}

// The watcher is a thread, so these children start afresh (see ChildProcess).
const bool kFlushingChild = testsupport::ChildProcess::Register(
    "TerminationSignalTest.Flushing", [](const testsupport::ChildProcess::Report& report) -> bool {
        plat::EndOnTerminationSignals();
        // Capturing report by reference holds because the function never returns: it pauses until
        // the process ends.
        plat::AddFlushHook([&report] { report(2); });
        // Sent last, when the signal handling and the hook are both in place.
        report(1);
        for (;;) pause();
    });

const bool kHangingChild = testsupport::ChildProcess::Register(
    "TerminationSignalTest.Hanging", [](const testsupport::ChildProcess::Report& report) -> bool {
        plat::EndOnTerminationSignals();
        // Reports that the hook has been entered and then never finishes, so the process can't end
        // by way of its hooks.
        plat::AddFlushHook([&report] {
            report(2);
            for (;;) pause();
        });
        report(1);
        for (;;) pause();
    });

TEST(TerminationSignalTest, EachEndsTheProcessThroughTheFlushHooks) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        testsupport::ChildProcess child("TerminationSignalTest.Flushing");
        ASSERT_EQ(child.NextReport(), 1);
        child.Signal(signal);
        EXPECT_EQ(child.NextReport(), 2);
        const int status = child.Wait();
        // The exit code tells the signal: 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    }
}

// Writes its notices into the file $PROCESS_TEST_LOG names.
const bool kLoggingChild = testsupport::ChildProcess::Register(
    "TerminationSignalTest.Logging", [](const testsupport::ChildProcess::Report& report) -> bool {
        // Copies the file name once and opens the file anew for each notice, so a line is written
        // out and closed before the process goes on to end.
        plat::SetNoticeSink([log = std::string(std::getenv("PROCESS_TEST_LOG"))](std::string_view text) {
            std::ofstream(log, std::ios::app) << text << "\n";
        });
        plat::EndOnTerminationSignals();
        report(1);
        for (;;) pause();
    });

// A copy that ends another says in its run log whom it asked to end, and
// the one asked says who asked: each process with its program folder.
TEST(TerminationSignalTest, BothProcessesLogWhoEndsWhomOnWhichProgramFolders) {
    const std::filesystem::path ours = plat::ProgramFolder::HostFolder();
    const std::filesystem::path theirs = ours / "other";
    std::filesystem::create_directories(theirs);
    const std::filesystem::path log = ours / "child.log";
    // The child gets both variables from the environment at its start. Ours is put back right
    // after, so the two processes differ in their program folders.
    setenv("PROCESS_TEST_LOG", log.c_str(), 1);
    setenv("JOLENSTAR_HOME", theirs.c_str(), 1);
    testsupport::ChildProcess child("TerminationSignalTest.Logging");
    setenv("JOLENSTAR_HOME", ours.c_str(), 1);
    ASSERT_EQ(child.NextReport(), 1);
    std::vector<std::string> notices;
    // The sink refers to the local vector, so the previous one is put back as soon as the call is
    // over.
    const plat::NoticeSink previous =
        plat::SetNoticeSink([&notices](std::string_view text) { notices.emplace_back(text); });
    EXPECT_TRUE(plat::EndProcessInTime(static_cast<DWORD>(child.Id()), 1000000));
    plat::SetNoticeSink(previous);
    // Waits for the child to end, so that its log is complete when it is read below.
    child.Wait();

    // Another process's folder is the one its environment named at its
    // start; this test's own was set after.
    const auto copy = [](pid_t id, const std::filesystem::path& folder) {
        return "process " + std::to_string(id) + " (" + plat::RealModulePath().string() + ") on " +
               plat::ProgramFolder::Identity(folder);
    };
    const std::string parent = copy(getpid(), ours);
    const std::string asked = copy(child.Id(), theirs);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "process: asked " + asked + " to end; this " + parent);
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    // The child sees the sender from outside, so the expected folder is looked up through the
    // process id and not taken from ours.
    EXPECT_EQ(line, "process: signal 15 from " + copy(getpid(), plat::ProgramFolderOfProcess(getpid())) +
                        " ends this " + asked);
}

TEST(TerminationSignalTest, ASecondSignalEndsAProcessWhoseHooksHang) {
    testsupport::ChildProcess child("TerminationSignalTest.Hanging");
    ASSERT_EQ(child.NextReport(), 1);
    child.Signal(SIGINT);
    // Makes sure the hook is already hanging; a second signal sent earlier might not meet the
    // state under test.
    ASSERT_EQ(child.NextReport(), 2);
    child.Signal(SIGINT);
    const int status = child.Wait();
    // This time the signal itself kills the process, so there is no exit code of 128 + 2.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}
