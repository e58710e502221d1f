#include <string>

#include "disk/CWriteDataManager.h"
#include "platform/core/Processes.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {
namespace write_queue_test {

class ExitRecorder : public plat::ProcessControl {
public:
    DWORD CurrentId() override { return 100; }
    std::vector<plat::ProcessEntry> List() override { return {}; }
    std::optional<DWORD> Start(const plat::ProgramStart&) override { return std::nullopt; }
    bool Terminate(DWORD, UINT) override { return false; }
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
            for (const char* name : {"one.dat", "two.dat"}) {
                EXPECT_TRUE(manager.QueueWrite(File(name), CWriteDataManager::kAppend, line.data(),
                                               static_cast<int>(line.size())));
            }
        }
    }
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
        QueueAppends(manager, 50);
    }
    EXPECT_EQ(ReadProgramFile(File("one.dat")), Numbers(50));

    ExitRecorder exits;
    plat::ProcessControl* previous = plat::SetProcessControl(&exits);
    CWriteDataManager manager;
    EXPECT_TRUE(manager.QueueWrite(File("three.dat"), CWriteDataManager::kAppend, "last", 4));
    plat::EndOwnProcess(0);
    plat::SetProcessControl(previous);
    EXPECT_EQ(exits.exits, 1);
    EXPECT_EQ(manager.GetState(), CWriteDataManager::kStopped);
    EXPECT_EQ(ReadProgramFile(File("three.dat")), "last");
}

TEST_F(WriteDataManagerTest, AFileThatCannotBeWrittenIsLoggedAndTheRestGoesOn) {
    CWriteDataManager manager;
    EXPECT_TRUE(manager.QueueWrite(GetAppPath(kPathSetting) + "missing\\a.dat", 0, "x", 1));
    EXPECT_TRUE(manager.QueueWrite(File("b.dat"), 0, "y", 1));
    manager.Stop();
    EXPECT_EQ(ReadProgramFile(File("b.dat")), "y");
    EXPECT_NE(ReadRunLog().find(".\\WriteDataManager"), std::string::npos);
}

}  // namespace write_queue_test
}  // namespace disktest
