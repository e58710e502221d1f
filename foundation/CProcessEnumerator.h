#pragma once
// The processes of the machine, listed from the process table (the
// system's, or one a test installs): Enumerate fills the list anew, Next
// walks it. The entries live until the next Enumerate, Clear or the
// enumerator's end.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/CProcessEntry.h"

class CProcessEnumerator {
public:
    CProcessEnumerator() = default;
    virtual ~CProcessEnumerator() = default;
    CProcessEnumerator(const CProcessEnumerator&) = delete;
    CProcessEnumerator& operator=(const CProcessEnumerator&) = delete;

    // Lists the processes in the table's order; false (and no entries)
    // when the table cannot be read.
    virtual bool Enumerate();
    // The next entry, the first after Enumerate or Clear; null at the end,
    // and again after that.
    virtual CProcessEntry* Next();
    void Clear();

private:
    std::vector<std::unique_ptr<CProcessEntry>> entries_;
    std::optional<std::size_t> position_;
};

std::unique_ptr<CProcessEnumerator> CreateProcessEnumerator();

// The id of the first listed process other than this one whose executable
// is the path (case aside, double-byte characters whole); 0 when none or
// when the list cannot be read.
DWORD FindOtherProcess(CProcessEnumerator& processes, const CString& path);
