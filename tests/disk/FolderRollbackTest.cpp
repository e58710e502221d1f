#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "disk/files/FolderRollback.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

fs::path At(const std::string& name) { return testsupport::ProgramFolder() / name; }

void Put(const std::string& name, const std::string& text) {
    fs::create_directories(At(name).parent_path());
    std::ofstream(At(name), std::ios::binary) << text;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes to a folder (a file changed, one removed, one added) and to an
// entry that did not exist are undone whole; committed they stay.
TEST(FolderRollbackTest, UndoesEveryChangeOfItsEntriesAndKeepsThemWhenCommitted) {
    for (const bool commit : {false, true}) {
        fs::remove_all(At("data"));
        fs::remove_all(At("Setting"));
        Put("data/a.day", "a");
        Put("data/sub/b.day", "b");
        {
            FolderRollback rollback({"data", "Setting/new.ini"});
            ASSERT_TRUE(rollback.Begin());
            Put("data/a.day", "changed");
            fs::remove(At("data/sub/b.day"));
            Put("data/c.day", "c");
            Put("Setting/new.ini", "n");
            if (commit) rollback.Commit();
        }
        EXPECT_EQ(Text(At("data/a.day")), commit ? "changed" : "a");
        EXPECT_EQ(fs::exists(At("data/sub/b.day")), !commit);
        EXPECT_EQ(fs::exists(At("data/c.day")), commit);
        EXPECT_EQ(fs::exists(At("Setting/new.ini")), commit);
        EXPECT_FALSE(fs::exists(At("DataRollback.jnl")));
        EXPECT_FALSE(fs::exists(At("DataRollback")));
    }
}

// The journal is read at every start: its names become paths only inside
// the program folder, and a journal whose writer still runs is left alone.
TEST(FolderRollbackTest, RecoverRefusesNamesOutsideTheFolderAndLeavesARunningWritersJournal) {
    const fs::path outside = testsupport::ProgramFolder().parent_path() / "outside.txt";
    std::ofstream(outside) << "kept";
    Put("data/a.day", "a");
    struct Case {
        std::string journal;
        bool left;
    };
    const Case cases[] = {
        {"1\n1../outside.txt\n0data\nwhole\n", false},
        {"1\n1/tmp\nwhole\n", false},
        {"1\n1data/./../../outside.txt\nwhole\n", false},
        {std::to_string(getppid()) + "\n0data\nwhole\n", true},
    };
    for (const Case& c : cases) {
        Put("DataRollback.jnl", c.journal);
        FolderRollback::Recover();
        EXPECT_EQ(fs::exists(At("DataRollback.jnl")), c.left) << c.journal;
        EXPECT_EQ(Text(outside), "kept") << c.journal;
        EXPECT_EQ(Text(At("data/a.day")), "a") << c.journal;
    }
    fs::remove(outside);
}

}  // namespace
