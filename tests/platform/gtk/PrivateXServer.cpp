/*
 * Spawns Xvfb, learns its display number through a pipe and stops it again, at the latest in the
 * destructor.
 */
#include "tests/platform/gtk/PrivateXServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace gtktest {

PrivateXServer::PrivateXServer() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    // The server writes its display number to the pipe once it listens.
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The server holds its own copy of the write end. Ours must be closed before reading, or a
    // server that dies without answering would leave read waiting for ever.
    close(pipeFds[1]);
    std::string number;
    char c;
    while (pid_ > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) name_ = ":" + number;
}

PrivateXServer::~PrivateXServer() { Kill(); }

void PrivateXServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // Makes a second Kill, such as the destructor's, do nothing.
    pid_ = -1;
}

}  // namespace gtktest
