#pragma once
// Failure points in the file calls of the calling thread, for a scope: the
// calls that open, read a folder, look at, make, write, flush, link,
// rename or remove a file or folder (open, opendir, readdir, stat, mkdir,
// write, fsync, link, rename, unlink, rmdir and their kin) are counted,
// the project's and the standard library's alike, and the call of a given
// number fails with a given errno (once, or with every call after it, as
// on a disk that has gone), or first runs an action, as another writer
// would. Other threads are not touched.

#include <functional>

namespace testsupport {

class FileCallFaults {
public:
    enum class Mode { kOnce, kFromThenOn };

    // Call number point (1 for the first) fails with errorNumber; 0 fails
    // none, which only counts.
    FileCallFaults(int point, int errorNumber, Mode mode);
    // action runs (its own calls are not counted) just before call number
    // point, which then goes on.
    FileCallFaults(int point, std::function<void()> action);
    ~FileCallFaults();
    FileCallFaults(const FileCallFaults&) = delete;
    FileCallFaults& operator=(const FileCallFaults&) = delete;

    // The calls counted so far.
    int Calls() const { return calls_; }
    // Whether call number point has come.
    bool Reached() const { return calls_ >= point_ && point_ > 0; }

    // Counts a call of the calling thread: true (errno set) when it is to
    // fail. For the interposed calls only.
    static bool Fails();

private:
    bool Count();

    int point_;
    int errorNumber_ = 0;
    Mode mode_ = Mode::kOnce;
    std::function<void()> action_;
    int calls_ = 0;
    FileCallFaults* previous_;
};

}  // namespace testsupport
