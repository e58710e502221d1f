#pragma once
// A window manager (openbox) on the test's X display for one test: the
// desktop then frames, sizes and maximises our windows as a user's does.

#include <sys/types.h>

namespace gtktest {

class WindowManagerProcess {
public:
    // Starts it; false when it cannot be started.
    bool Start();
    // Ends it; our windows stay on the bare display.
    ~WindowManagerProcess();

private:
    pid_t pid_ = -1;
};

}  // namespace gtktest
