/*
 * Runs writers in forked children, kills them and counts how often the files did not survive. Run
 * gives KillOne the version to start from, passes the last reported version to check, and starts
 * the next child after the version found. KillOne's measured write time and the random generator
 * carry over from child to child.
 */
#include "tests/support/KillLoop.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>

#include "tests/support/ChildProcess.h"

namespace testsupport {
namespace {

constexpr int kMostReports = 6;
// A write never spins the killer longer than this.
constexpr double kLongestSpinMicros = 20000;

double MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

int KillCount(int fallback) {
    // Unset, zero, negative or non-numeric text ends in the fallback.
    const char* text = std::getenv("JS_KILLS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : fallback;
}

int CountHiddenFiles(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code error;
    // A folder that cannot be opened gives an empty iteration, so the count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' && name != ".platform") ++count;
    }
    return count;
}

KillFigures KillLoop::Run(int kills, const Writer& write, const Checker& check, const std::function<void()>& reset) {
    KillFigures figures;
    int held = 0;
    for (int i = 0; i < kills; ++i) {
        const std::optional<int> reported = KillOne(held + 1, write);
        ++figures.kills;
        const std::optional<int> found = reported ? check(*reported) : std::nullopt;
        if (found) {
            held = *found;
            continue;
        }
        ++figures.failures;
        reset();
        held = 0;
    }
    return figures;
}

std::optional<int> KillLoop::KillOne(int first, const Writer& write) {
    ChildProcess child([&](const ChildProcess::Report& report) {
        for (int version = first;; ++version) {
            if (!write(version)) return false;
            report(version);
        }
    });
    const int wanted = std::uniform_int_distribution<int>(1, kMostReports)(random_);
    int reported = first - 1;
    double firstAt = 0;
    for (int got = 0; got < wanted; ++got) {
        const std::optional<int> report = child.NextReport();
        if (!report) return std::nullopt;
        reported = *report;
        if (got == 0) firstAt = MonotonicMicros();
    }
    // Four reports span three writes, so the time is divided by 3; a single report spans none and
    // leaves the former figure.
    if (wanted > 1) writeMicros_ = (MonotonicMicros() - firstAt) / (wanted - 1);
    SpinPartOfAWrite();
    // Reports sent before the kill may still wait unread. They are drained because check accepts
    // reported or reported + 1, and an outdated number would make good files look torn.
    child.Signal(SIGKILL);
    while (const std::optional<int> late = child.NextReport()) reported = *late;
    const int status = child.Wait();
    // An end without a signal means that write failed; Run counts it as a failure without calling
    // check.
    if (!WIFSIGNALED(status)) return std::nullopt;
    return reported;
}

bool KillLoop::RunToEnd(const Writer& write, int version) {
    ChildProcess child([&](const ChildProcess::Report&) { return write(version); });
    const int status = child.Wait();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void KillLoop::SpinPartOfAWrite() {
    const double spin = std::uniform_real_distribution<double>(0, std::min(writeMicros_, kLongestSpinMicros))(random_);
    const double until = MonotonicMicros() + spin;
    while (MonotonicMicros() < until) {
    }
}

}  // namespace testsupport
