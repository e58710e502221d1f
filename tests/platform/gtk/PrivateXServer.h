#pragma once
// An X server of the test's own (Xvfb on a free display), to be taken
// away while the program uses it.

#include <string>

#include <sys/types.h>

namespace gtktest {

class PrivateXServer {
public:
    // Starts the server and waits until it takes connections; Name() is
    // empty when it could not start.
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":<number>", for DISPLAY.
    const std::string& Name() const { return name_; }
    void Kill();

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace gtktest
