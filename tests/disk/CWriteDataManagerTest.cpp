/*
 * Queues file writes with CWriteDataManager and checks what is on disk once the queue has ended in
 * different ways: by Stop, by its destructor, by an orderly process end, by a termination signal
 * or by a kill. An accepted write starts the writer if none is running, and Stop returns after the
 * queued writes are done. The tests must therefore end the queue before they read a file. Those
 * that need a real signal or a kill run the manager in a child process, which reports its progress
 * to the test.
 */
#include <signal.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "disk/install/CWriteDataManager.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/Clock.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

namespace disktest {
namespace write_queue_test {

class ExitRecorder : public plat::ProcessControl {
public:
    DWORD CurrentId() override { return 100; }
    std::vector<plat::ProcessEntry> List() override { return {}; }
    std::optional<DWORD> Start(const plat::ProgramStart&) override { return std::nullopt; }
    bool AskToEnd(DWORD) override { return false; }
    bool IsRunning(DWORD) override { return false; }
    std::optional<plat::ProcessStart> StartOf(DWORD) override { return std::nullopt; }
    bool Terminate(DWORD, UINT) override { return false; }
    // Counts the exit without ending the process, so the test goes on after EndOwnProcess and can
    // look at the files.
    void ExitCurrent(UINT) override { ++exits; }
    int exits = 0;
};

class WriteDataManagerTest : public DiskTest {
protected:
    static CString File(const char* name) { return GetAppPath(kPathSetting) + name; }
    // Queues count numbered appends to each of the two files, alternating.
    static void QueueAppends(CWriteDataManager& manager, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string line = std::to_string(i) + ";";
            // The two files take turns in one queue, so a mix-up of order or of target file shows
            // in the text.
            for (const char* name : {"one.dat", "two.dat"}) {
                EXPECT_TRUE(manager.QueueWrite(File(name), CWriteDataManager::kAppend, line.data(),
                                               static_cast<int>(line.size())));
            }
        }
    }
    // The text that QueueAppends leaves in each file: Numbers(3) is 0;1;2; without spaces.
    static std::string Numbers(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += std::to_string(i) + ";";
        return text;
    }
};

TEST_F(WriteDataManagerTest, StopWritesEverythingQueuedInOrder) {
    CWriteDataManager manager;
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    QueueAppends(manager, 200);
    // A position instead of kAppend overwrites in place. The X replaces the first 0, so 0;1;
    // becomes X;1; and the rest must stay. Had this write run before the appends, the X would
    // stand in front of the 0.
    EXPECT_TRUE(manager.QueueWrite(File("one.dat"), 0, "X", 1));
    manager.Stop();
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    EXPECT_EQ(ReadProgramFile(File("one.dat")), "X" + Numbers(200).substr(1));
    EXPECT_EQ(ReadProgramFile(File("two.dat")), Numbers(200));

    // A later write starts the writer again.
    EXPECT_TRUE(manager.QueueWrite(File("two.dat"), CWriteDataManager::kAppend, "end", 3));
    manager.Stop();
    EXPECT_EQ(ReadProgramFile(File("two.dat")), Numbers(200) + "end");
    EXPECT_EQ(ReadRunLog(), "<missing>");
}

TEST_F(WriteDataManagerTest, AnIdleQueueStopsAtOnceAndRefusesBadWrites) {
    CWriteDataManager manager;
    manager.Stop();
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    // Refused are an empty path, a position of -2, null data and a length of zero. None of them
    // may start the writer, as the state below shows.
    EXPECT_FALSE(manager.QueueWrite("", 0, "x", 1));
    EXPECT_FALSE(manager.QueueWrite(File("a.dat"), -2, "x", 1));
    EXPECT_FALSE(manager.QueueWrite(File("a.dat"), 0, nullptr, 1));
    EXPECT_FALSE(manager.QueueWrite(File("a.dat"), 0, "x", 0));
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    EXPECT_EQ(ReadRunLog(), "<missing>");
}

TEST_F(WriteDataManagerTest, NothingQueuedIsLostWhenTheQueueOrTheProcessEnds) {
    {
        CWriteDataManager manager;
        // There is no Stop here: leaving the block destroys the manager, which has to write out
        // the queue by itself.
        QueueAppends(manager, 50);
    }
    EXPECT_EQ(ReadProgramFile(File("one.dat")), Numbers(50));

    ExitRecorder exits;
    // The recorder is a local object, so the previous process control is put back as soon as the
    // exit has been counted.
    plat::ProcessControl* previous = plat::SetProcessControl(&exits);
    CWriteDataManager manager;
    EXPECT_TRUE(manager.QueueWrite(File("three.dat"), CWriteDataManager::kAppend, "last", 4));
    // Ending the process finds the live manager and drains its queue, without a call to Stop from
    // here.
    plat::EndOwnProcess(0);
    plat::SetProcessControl(previous);
    EXPECT_EQ(exits.exits, 1);
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    EXPECT_EQ(ReadProgramFile(File("three.dat")), "last");

    // Once the process is ending, a write starts no writer (nothing would
    // stop it): it is on disk when it is accepted.
    EXPECT_TRUE(manager.QueueWrite(File("three.dat"), CWriteDataManager::kAppend, "+late", 5));
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    EXPECT_EQ(ReadProgramFile(File("three.dat")), "last+late");
}

TEST_F(WriteDataManagerTest, AFileThatCannotBeWrittenIsLoggedAndTheRestGoesOn) {
    CWriteDataManager manager;
    // The folder does not exist. QueueWrite still accepts the write, since the failure comes up
    // only when the writer opens the file; it then shows in the log and in GetFailedWrites.
    EXPECT_TRUE(manager.QueueWrite(GetAppPath(kPathSetting) + "missing\\a.dat", 0, "x", 1));
    EXPECT_TRUE(manager.QueueWrite(File("b.dat"), 0, "y", 1));
    manager.Stop();
    EXPECT_EQ(ReadProgramFile(File("b.dat")), "y");
    EXPECT_NE(ReadRunLog().find(".\\WriteDataManager"), std::string::npos);
    EXPECT_EQ(manager.GetFailedWrites(), 1);
}

TEST_F(WriteDataManagerTest, AWriteOnAFullDiskPutsTheFileBackAndIsCounted) {
    const std::string before(1000, 'o');
    ASSERT_TRUE(plat::ReplaceFileContents(File("full.dat").str(), before));
    CWriteDataManager manager;
    {
        // The limit leaves 10 bytes beyond the 1000 in the file, so the append of 100 can get only
        // partly to disk and its part must be taken off again.
        const testsupport::FileSizeLimit full(1010);
        const std::string more(100, 'n');
        EXPECT_TRUE(manager.QueueWrite(File("full.dat"), CWriteDataManager::kAppend, more.data(), 100));
        // This write covers bytes 995 to 1094. It can overwrite the last 5 old bytes before it
        // meets the limit at 1010, so cutting the file back to its length is not enough: the old
        // bytes must return as well.
        EXPECT_TRUE(manager.QueueWrite(File("full.dat"), 995, more.data(), 100));
        // Stop has to come inside this block, so that the writer works while the limit is in
        // force.
        manager.Stop();
    }
    EXPECT_TRUE(ReadProgramFile(File("full.dat")) == before);
    EXPECT_EQ(manager.GetFailedWrites(), 2);
    EXPECT_NE(ReadRunLog().find("full.dat"), std::string::npos);
}

TEST_F(WriteDataManagerTest, ATerminationSignalWithAFullQueueLosesNothing) {
    testsupport::ChildProcess child([](const testsupport::ChildProcess::Report& report) -> bool {
        // A real process ended by a real signal: its lock waits run on the
        // real clock, so a busy machine cannot time them out early.
        plat::Clock::InstallReal();
        plat::EndOnTerminationSignals();
        // Lives until the process ends.
        auto* manager = new CWriteDataManager;
        QueueAppends(*manager, 1500);
        // Reported only after all 3000 writes are queued, so the signal cannot come before the
        // queue is filled.
        report(1);
        for (;;) pause();
    });
    ASSERT_EQ(child.NextReport(), 1);
    child.Signal(SIGTERM);
    const int status = child.Wait();
    // The child must exit by itself with 128 + 15 = 143. Death by the signal's default action
    // would not count as WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_EQ(ReadProgramFile(File("one.dat")), Numbers(1500));
    EXPECT_EQ(ReadProgramFile(File("two.dat")), Numbers(1500));
}

// Seconds on a clock that does not jump when the system time is set, so differences are true
// durations.
double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Writes keep coming from another thread while the signal's flush runs:
// every write accepted is in the file, and the process ends promptly.
TEST_F(WriteDataManagerTest, WritesDuringATerminationSignalAreWrittenOrRefused) {
    testsupport::ChildProcess child([](const testsupport::ChildProcess::Report& report) -> bool {
        plat::Clock::InstallReal();
        plat::EndOnTerminationSignals();
        auto* manager = new CWriteDataManager;
        std::thread([manager, report] {
            // The number moves on only when a write is accepted. A refused record is tried again
            // with the same number, which keeps the file free of gaps.
            for (int accepted = 0;;) {
                const std::string record = std::to_string(accepted) + ";";
                if (manager->QueueWrite(File("busy.dat"), CWriteDataManager::kAppend, record.data(),
                                        static_cast<int>(record.size()))) {
                    report(++accepted);
                }
            }
        }).detach();
        for (;;) pause();
    });
    // The last report read before the signal counts as well: the flush may
    // end the process before the writer reports again.
    int accepted = 0;
    // Waits for 2000 accepted writes so that the signal meets a writer in full swing. A child that
    // ends early gives no report and fails the test.
    while (accepted < 2000) {
        const std::optional<int> reported = child.NextReport();
        ASSERT_TRUE(reported.has_value());
        accepted = *reported;
    }
    const double signalled = MonotonicSeconds();
    child.Signal(SIGTERM);
    while (const std::optional<int> reported = child.NextReport()) accepted = *reported;
    const int status = child.Wait();
    const double exitSeconds = MonotonicSeconds() - signalled;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    // A writer started again after the drain held the exit for about 51 s.
    EXPECT_LT(exitSeconds, 5.0);
    RecordProperty("exit_seconds", std::to_string(exitSeconds));
    const std::string written = ReadProgramFile(File("busy.dat"));
    // The last write may be on disk without its report.
    EXPECT_TRUE(written == Numbers(accepted) || written == Numbers(accepted + 1)) << accepted;
}

// A killed process loses what it had queued, never what a Stop wrote, and
// leaves whole records: 64 bytes, numbered, 20 queued per Stop.
constexpr std::size_t kRecordSize = 64;
constexpr int kRecordsPerStop = 20;

// Judges the file a killed child left behind, given the number of rounds it reported. Returns
// nothing when the file breaks a rule, which counts as a failure.
std::optional<int> HeldRecords(int reported) {
    const CString path = GetAppPath(kPathSetting) + "queue.dat";
    const std::string file = ReadProgramFile(path);
    // Deleted before the checks, so a bad file is not carried over to the next child.
    plat::DeleteTree(path.str());
    if (file.size() % kRecordSize != 0) return std::nullopt;
    const auto count = static_cast<int>(file.size() / kRecordSize);
    for (int i = 0; i < count; ++i) {
        // Record i consists of 64 bytes of value i. Any byte out of place, or a record missing or
        // repeated, shows up here.
        if (file.compare(static_cast<std::size_t>(i) * kRecordSize, kRecordSize, std::string(kRecordSize, static_cast<char>(i))) != 0) {
            return std::nullopt;
        }
    }
    // Reported rounds must be complete, and at most one further round may have begun. After 3
    // reports, 60 to 80 records are allowed.
    if (count < reported * kRecordsPerStop || count > (reported + 1) * kRecordsPerStop) return std::nullopt;
    // Each child starts a new file.
    return 0;
}

TEST_F(WriteDataManagerTest, AKilledProcessKeepsWhatStopWroteInWholeRecords) {
    std::unique_ptr<CWriteDataManager> manager;  // made in each child
    testsupport::KillLoop kills(4106);
    const testsupport::KillFigures figures = kills.Run(
        testsupport::KillCount(20),
        [&](int version) {
            if (!manager) {
                plat::Clock::InstallReal();  // as above: real lock waits
                manager = std::make_unique<CWriteDataManager>();
            }
            for (int i = 0; i < kRecordsPerStop; ++i) {
                // Numbers run on across the rounds: version 1 writes 0 to 19 and version 3 writes
                // 40 to 59, matching the index that HeldRecords compares with.
                const std::string record(kRecordSize, static_cast<char>((version - 1) * kRecordsPerStop + i));
                manager->QueueWrite(GetAppPath(kPathSetting) + "queue.dat", CWriteDataManager::kAppend, record.data(),
                                    kRecordSize);
            }
            manager->Stop();
            // The count covers the manager's whole life, so one failed write makes this round and
            // the later ones of the same child fail.
            return manager->GetFailedWrites() == 0;
        },
        HeldRecords, [] {});
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

}  // namespace write_queue_test
}  // namespace disktest
