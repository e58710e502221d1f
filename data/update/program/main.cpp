#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "data/update/UpdaterProgram.h"
#include "platform/core/ProcessApi.h"

// The updater the terminal starts from its program folder, as
//   AutoUpdate.exe /<program file name>/<version>
// (installs the program files once the terminal has ended, then starts the
// terminal again) or as ConfigUpdate.exe (installs the settings files
// while the terminal runs). See UpdaterProgram.h.
namespace {

// How long the program updater waits for the terminal to end.
constexpr int kTerminalEndChecks = 600;
constexpr int kTerminalEndCheckMs = 100;

// The program file of the process that started us: the terminal, read at
// once, before it ends.
std::string ParentProgram(pid_t parent) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(parent) + "/exe", error).string();
}

void WaitForEnd(pid_t parent) {
    for (int i = 0; i < kTerminalEndChecks && getppid() == parent && kill(parent, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTerminalEndCheckMs));
    }
}

// The updater lives in the program folder; the terminal's environment
// names it too, unless the updater was started by hand.
void PointAtOwnFolder() {
    if (getenv("JOLENSTAR_HOME") != nullptr) return;
    setenv("JOLENSTAR_HOME", plat::RealModulePath().parent_path().c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    const pid_t parent = getppid();
    const std::string terminal = ParentProgram(parent);
    PointAtOwnFolder();
    const UpdaterProgram::Mode mode = UpdaterProgram::ModeOf(argc > 0 ? argv[0] : "");
    const bool programFiles = mode == UpdaterProgram::Mode::Program;
    if (programFiles) WaitForEnd(parent);
    UpdaterProgram updater;
    const bool installed = updater.Install(mode);
    if (!installed) std::fprintf(stderr, "update not installed: %s\n", static_cast<const char*>(updater.Error()));
    if (programFiles) UpdaterProgram::RestartTerminal(UpdaterProgram::ProgramFileOf(argc > 1 ? argv[1] : ""), terminal);
    return installed ? 0 : 1;
}
