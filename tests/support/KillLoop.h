#pragma once
// Kills a writing process at pseudo-random moments and checks its files
// each time. A forked child calls write(v) for v = first, first + 1, ...
// and reports each v once write has returned true; the parent kills it
// with SIGKILL after a pseudo-random number of reports and a pseudo-random
// part of the time one write takes (a fixed seed). check then tells which
// version the files hold, the last one reported or the one being written;
// the next child goes on from there. A check that finds neither counts as
// a failure, after which reset puts the files back to version 0.

#include <filesystem>
#include <functional>
#include <optional>
#include <random>

namespace testsupport {

struct KillFigures {
    int kills = 0;
    // Checks that found torn files, and children that ended on their own
    // because a write failed.
    int failures = 0;
};

// Kills per run: $JS_KILLS when set (a long run by hand), else fallback.
int KillCount(int fallback);

// The hidden files (a leading ".") of a folder on disk, as temporaries
// are named, apart from the platform's own ".platform" folder.
int CountHiddenFiles(const std::filesystem::path& folder);

class KillLoop {
public:
    // False on a failed write, which ends the child.
    using Writer = std::function<bool(int version)>;
    // The version the files hold (reported or reported + 1); nullopt when
    // they hold neither.
    using Checker = std::function<std::optional<int>(int reported)>;

    explicit KillLoop(unsigned seed) : random_(seed) {}

    KillFigures Run(int kills, const Writer& write, const Checker& check, const std::function<void()>& reset);
    // Runs write(version) in one more child that ends by itself, as the
    // next start of the program would; true when the write succeeded.
    static bool RunToEnd(const Writer& write, int version);

private:
    // The last version the killed child reported (first - 1 when none);
    // nullopt when it ended on its own.
    std::optional<int> KillOne(int first, const Writer& write);
    void SpinPartOfAWrite();

    std::mt19937 random_;
    // The time one write takes, as last measured between reports.
    double writeMicros_ = 100;
};

}  // namespace testsupport
