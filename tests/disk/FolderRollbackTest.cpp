#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "disk/files/FolderRollback.h"
#include "platform/sys/UnsyncedWrites.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/FileCallFaults.h"
#include "tests/support/ProgramFolderSwitch.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FileCallFaults;
using Files = std::map<std::string, std::string>;

constexpr char kJournal[] = "DataRollback.jnl";
constexpr char kCopies[] = "DataRollback";

// Two folders and two files, one of each there before a session.
const std::vector<std::string> kEntries{"data", "LOND", "Setting/pyjc.dat", "Setting/new.ini"};

fs::path At(const std::string& name) { return fs::path(std::getenv("JOLENSTAR_HOME")) / name; }

void Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(At(name).parent_path());
    std::ofstream(At(name), std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below a folder but the platform's hidden state, by its path
// there.
Files FilesBelow(const fs::path& folder) {
    Files files;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->path().filename().string().starts_with(".")) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file()) continue;
        std::ifstream in(entry->path(), std::ios::binary);
        files[fs::relative(entry->path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The program folder's files but the journal and the copies.
Files FolderFiles() {
    Files files = FilesBelow(At(""));
    std::erase_if(files, [](const auto& file) { return file.first == kJournal || file.first.starts_with(kCopies); });
    return files;
}

// The program folder before a session: two of the entries, and the
// user's files beside them.
Files PutFolderBeforeSession() {
    for (const auto& entry : fs::directory_iterator(At(""))) {
        if (!entry.path().filename().string().starts_with(".")) fs::remove_all(entry.path());
    }
    Put("data/a.day", "a");
    Put("data/sub/b.day", "b");
    Put("Setting/pyjc.dat", "p");
    Put("Setting/user.ini", "u");
    Put("Block/user.blk", "k");
    return FolderFiles();
}

// A session's changes: in a folder a file changed, one removed and one
// added; a file changed; a folder and a file that were not there.
Files ChangeAsASession() {
    Put("data/a.day", "changed");
    fs::remove(At("data/sub/b.day"));
    Put("data/c.day", "c");
    Put("Setting/pyjc.dat", "p2");
    Put("LOND/x.tik", "x");
    Put("Setting/new.ini", "n");
    return FolderFiles();
}

// A session whose writer is killed before its end.
void KillMidSession() {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderRollback rollback(kEntries);
        _exit(rollback.Begin() ? (ChangeAsASession(), 0) : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

bool NothingLeftAside() { return !fs::exists(At(kJournal)) && !fs::exists(At(kCopies)); }

// The folder as a session killed part way left it, copied in from where
// it was kept.
void PutKilledSession(const fs::path& kept) {
    PutFolderBeforeSession();
    fs::copy(kept, At(""), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Changes to a folder (a file changed, one removed, one added) and to an
// entry that did not exist are undone whole; committed they stay.
TEST(FolderRollbackTest, UndoesEveryChangeOfItsEntriesAndKeepsThemWhenCommitted) {
    for (const bool commit : {false, true}) {
        const Files before = PutFolderBeforeSession();
        Files session;
        {
            FolderRollback rollback(kEntries);
            ASSERT_TRUE(rollback.Begin());
            session = ChangeAsASession();
            if (commit) {
                EXPECT_TRUE(rollback.Commit());
            }
        }
        EXPECT_EQ(FolderFiles(), commit ? session : before) << commit;
        EXPECT_TRUE(NothingLeftAside()) << commit;
    }
}

// The journal is read at every start: a name the system calls would cut
// at a zero byte, or one holding another control character, or naming
// the program folder, what is above it, the journal, the copies or the
// settings folder, spoils the whole journal, which goes untouched, even
// were the writer to list such a name; so does a name the writer does not
// list. Nothing in the folder, nor beside it, changes.
TEST(FolderRollbackTest, AJournalNamingAnythingButTheWritersEntriesIsDroppedUntouched) {
    using namespace std::string_literals;
    const fs::path above = testsupport::ProgramFolder();
    testsupport::SwitchProgramFolder(above / "home");
    fs::create_directories(above / "home");
    PutFolderBeforeSession();
    std::ofstream(above / "beside.txt") << "kept";
    const Files before = FilesBelow(above);
    std::vector<std::string> listed = kEntries;
    for (const std::string& name : {"\0"s, ".\0"s, "..\0"s, "data\0"s, "LOND\x01"s, "."s, ".."s, "data/.."s,
                                    "data/../.."s, "/tmp"s, "Setting"s, "setting"s, "Setting/"s, kJournal + ""s,
                                    kCopies + ""s, kCopies + "/0"s}) {
        listed.push_back(name);
    }
    const std::string journals[] = {
        "0\n0\0\nwhole\n"s,
        "0\n0..\0\nwhole\n"s,
        "0\n0.\0\nwhole\n"s,
        "0\n1data\0\nwhole\n"s,
        "0\n0LOND\x01\nwhole\n"s,
        "0\n0.\nwhole\n",
        "0\n0..\nwhole\n",
        "0\n0data/..\nwhole\n",
        "0\n0data/../..\nwhole\n",
        "0\n0/tmp\nwhole\n",
        "0\n0Setting\nwhole\n",
        "0\n0setting\nwhole\n",
        "0\n0Setting/\nwhole\n",
        "0\n0DataRollback.jnl\nwhole\n",
        "0\n0DataRollback\nwhole\n",
        "0\n0DataRollback/0\nwhole\n",
        "0\n0Block\nwhole\n",
        "0\n0LOND\n0Block\nwhole\n",
        "writer\n0LOND\nwhole\n",
    };
    for (const std::string& journal : journals) {
        Put(kJournal, journal);
        FolderRollback(listed).Recover();
        EXPECT_EQ(FilesBelow(above), before) << testing::PrintToString(journal);
    }
}

// A writer killed while its commit drops the copies leaves them with its
// claim, or with no journal at all: the next start removes them, and
// nothing else.
TEST(FolderRollbackTest, TheNextStartRemovesCopiesNoJournalNames) {
    testsupport::FakeProcessControl processes;
    for (const char* journal : {"", "4321\n", "4321\n0data\n0LOND\n"}) {
        const Files before = PutFolderBeforeSession();
        Put("DataRollback/0/a.day", "a");
        Put("DataRollback/2", "p");
        if (*journal != '\0') Put(kJournal, journal);
        EXPECT_EQ(FolderRollback(kEntries).Recover().state, FolderRollback::Holder::State::kNone) << journal;
        EXPECT_EQ(FolderFiles(), before) << journal;
        EXPECT_TRUE(NothingLeftAside()) << journal;
    }
}

enum class Phase { kBegin, kUndo, kCommit, kRecover };

// What the program folder must hold once the next start has recovered.
enum class Want { kBefore, kSession };

// Runs a phase of a session with the faults made for it; the session
// then ends without faults as its writer would. What the folder must
// hold, and whether the faults' point came.
struct Outcome {
    Want want = Want::kBefore;
    bool reached = false;
};

Outcome RunPhase(Phase phase, const std::function<std::unique_ptr<FileCallFaults>()>& makeFaults,
                 const fs::path& killed) {
    Outcome outcome;
    if (phase == Phase::kRecover) {
        PutKilledSession(killed);
        const auto faults = makeFaults();
        FolderRollback(kEntries).Recover();
        outcome.reached = faults->Reached();
        return outcome;
    }
    PutFolderBeforeSession();
    FolderRollback rollback(kEntries);
    if (phase == Phase::kBegin) {
        bool begun = false;
        {
            const auto faults = makeFaults();
            begun = rollback.Begin();
            outcome.reached = faults->Reached();
        }
        if (begun) ChangeAsASession();
        return outcome;
    }
    EXPECT_TRUE(rollback.Begin());
    ChangeAsASession();
    const auto faults = makeFaults();
    if (phase == Phase::kUndo) {
        rollback.Undo();
    } else if (rollback.Commit()) {
        outcome.want = Want::kSession;
    }
    outcome.reached = faults->Reached();
    return outcome;
}

// Whether the folder holds what it must, a file the other writer added
// under data/ aside.
bool Holds(Files files, const Files& want) {
    files.erase("data/late.day");
    return files == want;
}

// At every failure point of a phase (the call of that number fails once,
// or every call from it on fails, or another writer adds a file under
// data/ just before it), the folder ends, once the next start has
// recovered, as it was before the session or, when the commit succeeded,
// as the session left it, with no journal or copies left.
TEST(FolderRollbackTest, AFailureAtAnyPointLosesNothingOnceTheNextStartHasRecovered) {
    // Files flushed or not are alike to a process that is not killed.
    const plat::UnsyncedWrites unsynced;
    const fs::path killed = testsupport::ProgramFolder() / "killed";
    testsupport::SwitchProgramFolder(testsupport::ProgramFolder() / "home");
    fs::create_directories(At(""));
    const Files before = PutFolderBeforeSession();
    KillMidSession();
    fs::copy(At(""), killed, fs::copy_options::recursive);
    PutFolderBeforeSession();
    const Files session = ChangeAsASession();
    enum class Fault { kOnce, kFromThenOn, kLateWriter };
    const auto makeFaults = [](Fault fault, int point) {
        if (fault == Fault::kLateWriter) {
            return std::make_unique<FileCallFaults>(point, [] { Put("data/late.day", "late"); });
        }
        return fault == Fault::kOnce ? std::make_unique<FileCallFaults>(point, ENOSPC, FileCallFaults::Mode::kOnce)
                                     : std::make_unique<FileCallFaults>(point, EIO, FileCallFaults::Mode::kFromThenOn);
    };
    struct Case {
        const char* name;
        Phase phase;
        Fault fault;
    };
    const Case cases[] = {
        {"begin, ENOSPC once", Phase::kBegin, Fault::kOnce},
        {"undo, ENOSPC once", Phase::kUndo, Fault::kOnce},
        {"undo, EIO from then on", Phase::kUndo, Fault::kFromThenOn},
        {"undo, a writer adding data/late.day", Phase::kUndo, Fault::kLateWriter},
        {"commit, ENOSPC once", Phase::kCommit, Fault::kOnce},
        {"commit, EIO from then on", Phase::kCommit, Fault::kFromThenOn},
        {"recovery after a kill, ENOSPC once", Phase::kRecover, Fault::kOnce},
        {"recovery after a kill, EIO from then on", Phase::kRecover, Fault::kFromThenOn},
        {"recovery after a kill, a writer adding data/late.day", Phase::kRecover, Fault::kLateWriter},
    };
    for (const Case& c : cases) {
        std::vector<int> lost;
        int points = 0;
        for (int point = 1;; ++point) {
            const Outcome outcome = RunPhase(c.phase, [&] { return makeFaults(c.fault, point); }, killed);
            if (!outcome.reached) break;
            ++points;
            FolderRollback(kEntries).Recover();
            if (!Holds(FolderFiles(), outcome.want == Want::kSession ? session : before) || !NothingLeftAside()) {
                lost.push_back(point);
            }
        }
        EXPECT_GT(points, 0) << c.name;
        EXPECT_EQ(lost, std::vector<int>()) << c.name << ": of " << points << " failure points";
    }
}

// One writer at a time: while the journal names a writer that runs, a
// second writer's Begin and every recovery leave the folder, the journal
// and the copies alone; once it has gone, the next recovery undoes its day.
TEST(FolderRollbackTest, ASecondWriterIsRefusedWhileTheFirstRuns) {
    testsupport::FakeProcessControl processes;
    processes.currentId = 4321;
    const Files before = PutFolderBeforeSession();
    FolderRollback first(kEntries);
    ASSERT_TRUE(first.Begin());
    ChangeAsASession();
    const Files held = FilesBelow(At(""));

    processes.currentId = 100;
    processes.processes.push_back({4321, "Z:\\usr\\bin\\jolenstar-server"});
    FolderRollback second(kEntries);
    EXPECT_FALSE(second.Begin());
    const FolderRollback::Holder holder = FolderRollback(kEntries).Recover();
    EXPECT_EQ(holder.state, FolderRollback::Holder::State::kWriterRuns);
    EXPECT_EQ(holder.writer, 4321u);
    EXPECT_EQ(FilesBelow(At("")), held) << "the session with its journal and copies";

    // The first writer is killed.
    processes.processes.pop_back();
    EXPECT_EQ(FolderRollback(kEntries).Recover().state, FolderRollback::Holder::State::kNone);
    EXPECT_EQ(FolderFiles(), before);
    EXPECT_TRUE(NothingLeftAside());
    processes.currentId = 4321;
}

// When the journal was last written, in seconds since 1970.
std::int64_t JournalWrittenAt() {
    struct stat st {};
    EXPECT_EQ(stat(At(kJournal).c_str(), &st), 0);
    return st.st_mtim.tv_sec;
}

// The journal names its writer by its process id and its start: a process
// that got the id after the writer was killed (the machine or its container
// restarted) does not hold the folder, and the killed day is undone. A
// journal of the earlier form names the id alone: a process of that id
// holds it only when it started before the journal was written.
TEST(FolderRollbackTest, AProcessThatGotTheKilledWritersIdDoesNotHoldTheFolder) {
    testsupport::FakeProcessControl processes;
    const plat::ProcessStart writer = testsupport::FakeProcessControl::kStart;
    struct Case {
        const char* name;
        bool earlierForm;
        plat::ProcessStart now;  // of the process of the writer's id; time: from the journal's
        bool held;
    };
    const Case cases[] = {
        {"the writer itself", false, writer, true},
        {"started later on the same boot", false, {writer.boot, writer.ticks + 5000, 0}, false},
        {"started on a later boot", false, {"1f0e0d0c-0b0a-0908-0706-050403020100", writer.ticks, 0}, false},
        {"earlier form, started before the journal", true, {writer.boot, writer.ticks, -60}, true},
        {"earlier form, started after the journal", true, {writer.boot, writer.ticks + 9000, 60}, false},
    };
    for (const Case& c : cases) {
        const Files before = PutFolderBeforeSession();
        processes.currentId = 4321;
        KillMidSession();
        processes.currentId = 100;
        if (c.earlierForm) {
            const std::string text = FilesBelow(At(""))[kJournal];
            Put(kJournal, "4321" + text.substr(text.find('\n')));
        }
        const Files killed = FilesBelow(At(""));
        processes.processes.push_back({4321, "Z:\\usr\\bin\\jolenstar-server"});
        processes.startTimes[4321] = c.now;
        processes.startTimes[4321].time += JournalWrittenAt();

        const FolderRollback::Holder holder = FolderRollback(kEntries).Recover();
        EXPECT_EQ(holder.state, c.held ? FolderRollback::Holder::State::kWriterRuns
                                       : FolderRollback::Holder::State::kNone)
            << c.name;
        if (c.held) {
            EXPECT_EQ(FilesBelow(At("")), killed) << c.name;
        } else {
            EXPECT_EQ(FolderFiles(), before) << c.name;
            EXPECT_TRUE(NothingLeftAside()) << c.name;
        }
        processes.processes.pop_back();
        FolderRollback(kEntries).Recover();
    }
}

}  // namespace
