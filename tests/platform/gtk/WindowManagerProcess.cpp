/*
 * Runs openbox as a child process from Start until the destructor, which ends and reaps it.
 */
#include "tests/platform/gtk/WindowManagerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace gtktest {

bool WindowManagerProcess::Start() {
    std::vector<std::string> args = {"openbox", "--sm-disable"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // True means only that the process was spawned; it may not manage windows yet.
    return pid_ > 0;
}

WindowManagerProcess::~WindowManagerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace gtktest
