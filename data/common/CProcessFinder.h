#pragma once
// Finds the processes of the machine, for ending an older copy of the
// program or a helper: the ids and executables of the platform's process
// list (the system's, or one a test installs).

#include <memory>

#include "data/common/ProcessEntry.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CProcessEnumerator;

class CProcessFinder {
public:
    CProcessFinder();
    ~CProcessFinder();
    CProcessFinder(const CProcessFinder&) = delete;
    CProcessFinder& operator=(const CProcessFinder&) = delete;

    // Whether the process list can be read.
    bool Load();
    void Unload();
    // The number of processes in count; without entries only that. Else
    // at most maximum entries are filled in the list's order; a process
    // whose file cannot be read keeps an empty path and name. False when
    // the list cannot be read (count 0).
    bool Enumerate(ProcessEntry* entries, int maximum, int* count);
    // The id of the first process other than this one whose executable is
    // the path (case aside, double-byte characters whole); 0 when none.
    DWORD FindOtherProcess(const CString& path);

private:
    std::unique_ptr<CProcessEnumerator> enumerator_;
};
