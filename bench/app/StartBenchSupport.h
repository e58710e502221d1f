#pragma once
// What the start-up benchmarks share: a monotonic clock in milliseconds
// and the environment of a program they start on a program folder.

#include <time.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace startupbench {

inline double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// This process's environment with JOLENSTAR_HOME set to `folder`.
inline std::vector<std::string> EnvironmentWithFolder(const std::string& folder) {
    std::vector<std::string> variables{"JOLENSTAR_HOME=" + folder};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("JOLENSTAR_HOME=", 0) != 0) variables.emplace_back(*variable);
    }
    return variables;
}

}  // namespace startupbench
