/*
 * Carries out process control on Linux: /proc supplies the list, the state and the start time,
 * posix_spawn starts programs and signals end them. Nothing is cached, so each query reads /proc
 * anew and a process may vanish between two reads; the helpers then give empty values, which
 * callers take as "not running" or "not ours". A started child is handed to a background thread
 * that waits for it, and both ways of ending a process log who ended whom.
 */
#include "platform/core/detail/SystemProcessControl.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/core/ProcessIdentity.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProgramFolder.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child our
// environment, which is also where ProgramFolderOfProcess looks for a process's folder.
extern char** environ;

namespace plat::detail {
namespace {

// The error_code overload turns a vanished process or a denied read into an empty path instead of
// an exception.
std::filesystem::path ReadProcLink(const std::string& link) {
    std::error_code error;
    return std::filesystem::read_symlink(link, error);
}

// The text of a /proc file up to the first end character.
std::string FirstLineOf(const std::string& file, char end) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line, end);
    return line;
}

// Another process of our executable is a copy of this program only when
// the same user runs it on the same program folder, however either named it.
bool IsCopyOnOurFolder(pid_t pid) {
    if (pid == getpid()) return true;
    const std::string proc = "/proc/" + std::to_string(pid);
    struct stat owner {};
    // The owner of the /proc folder stands for the user running the process; when the folder is
    // gone, the process counts as no copy.
    if (stat(proc.c_str(), &owner) != 0 || owner.st_uid != geteuid()) return false;
    return ProgramFolder::IsSameFolder(ProgramFolderOfProcess(static_cast<DWORD>(pid)), ProgramFolder::HostFolder());
}

// Tries the exe link first, then the first command-line argument if it is an absolute path, and
// last the bare name from comm. Only a file equal to our own executable goes on to the folder
// check, and a copy that passes it is reported under the fixed module path.
std::string ExecutableOf(pid_t pid, const std::filesystem::path& ownExecutable) {
    std::string proc = "/proc/" + std::to_string(pid);
    std::filesystem::path file = ReadProcLink(proc + "/exe");
    if (file.empty()) {
        std::string argument0 = FirstLineOf(proc + "/cmdline", '\0');
        if (!argument0.empty() && argument0.front() == '/') file = argument0;
    }
    if (file.empty()) return FileNameToGbk(FirstLineOf(proc + "/comm", '\n'));
    if (file == ownExecutable && IsCopyOnOurFolder(pid)) return ProgramFolder::kModulePath;
    return ProgramPathOfHost(file);
}

// The fields of the process's stat line from its state on (field 3 in
// proc(5)); empty when it is gone. The name before them, in parentheses,
// may hold any byte.
std::vector<std::string> StatFieldsOf(DWORD id) {
    const std::string stat = FirstLineOf("/proc/" + std::to_string(id) + "/stat", '\n');
    // The last ")" ends the name even if the name holds one itself: "12 (a) b) S 1" leaves "S 1",
    // where the first would leave "b) S 1".
    const std::size_t close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream in(stat.substr(close + 1));
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// Field n of the stat line lies at index n - 3, as the list starts at field 3; so field 22 is at
// 22 - 3 = 19.
constexpr std::size_t kStateField = 0;
// Field 22: clock ticks from the machine's start.
constexpr std::size_t kStartField = 19;

// A zombie (Z) keeps its stat line until its parent waits for it, so the line's presence alone
// does not prove that the process runs.
bool IsLive(const std::vector<std::string>& fields) {
    return !fields.empty() && fields[kStateField] != "Z" && fields[kStateField] != "X";
}

// When the machine started, in seconds since 1970; 0 when unknown.
std::int64_t BootTime() {
    std::ifstream in("/proc/stat");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("btime ", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Waits for the child in the background so that it leaves no zombie.
void ReapWhenEnded(pid_t pid) {
    // The pid is captured by value because the thread outlives this call. A wait broken off by a
    // signal is repeated; any other failure ends the thread.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

DWORD SystemProcessControl::CurrentId() { return static_cast<DWORD>(getpid()); }

std::vector<ProcessEntry> SystemProcessControl::List() {
    std::vector<ProcessEntry> entries;
    const std::filesystem::path own = ReadProcLink("/proc/self/exe");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename().string();
        // Process folders in /proc are named by digits alone; others, such as "self" or "sys", are
        // passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        entries.push_back({static_cast<DWORD>(pid), ExecutableOf(pid, own)});
    }
    return entries;
}

std::optional<DWORD> SystemProcessControl::Start(const ProgramStart& start) {
    std::filesystem::path program = HostPath(start.program);
    std::filesystem::path folder = start.folder.empty() ? std::filesystem::path() : HostPath(start.folder);
    // An empty start.folder is a valid request for our working folder; a folder that was named but
    // resolves to nothing is an error.
    if (program.empty() || (!start.folder.empty() && folder.empty())) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::vector<std::string> arguments{program.string()};
    for (const auto& argument : start.arguments) arguments.push_back(GbkToUtf8(argument));
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must be complete before this loop
    // and stay unchanged until the spawn.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change takes place in the child, so our own working folder stays as it is.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (error != 0) {
        SetLastErrorFromErrno(error);
        return std::nullopt;
    }
    ReapWhenEnded(pid);
    return static_cast<DWORD>(pid);
}

bool SystemProcessControl::AskToEnd(DWORD id) {
    // To kill(), pid 0 means the caller's whole process group, ourselves included, so 0 is turned
    // away along with our own id.
    if (id == 0 || id == CurrentId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Described while it is still there to read.
    const std::string asked = DescribeProcess(id);
    if (kill(static_cast<pid_t>(id), SIGTERM) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    // Success means that the signal was sent, not that the process has ended; IsRunning tells
    // that.
    LogNotice("process: asked " + asked + " to end; " + DescribeThisProcess());
    return true;
}

bool SystemProcessControl::IsRunning(DWORD id) { return IsLive(StatFieldsOf(id)); }

std::optional<ProcessStart> SystemProcessControl::StartOf(DWORD id) {
    const std::vector<std::string> fields = StatFieldsOf(id);
    // The size check guards the index below against a stat line cut short.
    if (!IsLive(fields) || fields.size() <= kStartField) return std::nullopt;
    ProcessStart start;
    start.boot = FirstLineOf("/proc/sys/kernel/random/boot_id", '\n');
    start.ticks = std::strtoull(fields[kStartField].c_str(), nullptr, 10);
    // Whole seconds only: 12345 ticks at 100 per second add 123 to the boot time.
    start.time = BootTime() + static_cast<std::int64_t>(start.ticks / static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK)));
    return start;
}

bool SystemProcessControl::Terminate(DWORD id, UINT exitCode) {
    (void)exitCode;  // a killed process reports the signal instead
    // Same guard as in AskToEnd; this process ends itself through ExitCurrent.
    if (id == 0 || id == CurrentId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Described while it is still there to read.
    const std::string ended = DescribeProcess(id);
    if (kill(static_cast<pid_t>(id), SIGKILL) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    LogNotice("process: ended " + ended + " at once; " + DescribeThisProcess());
    return true;
}

void SystemProcessControl::ExitCurrent(UINT exitCode) {
    // _exit skips the stdio flush as well as exit handlers and static destructors, so buffered
    // output would be lost without this call.
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}

}  // namespace plat::detail
