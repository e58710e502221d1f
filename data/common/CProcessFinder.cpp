/*
 * Lists processes through an enumerator that is created on first use and kept until Unload.
 * Enumerate and FindOtherProcess both call Load themselves, so callers need not do so first, and a
 * call after Unload creates a new enumerator.
 */
#include "data/common/CProcessFinder.h"

#include <string_view>

#include "comm/FixedText.h"
#include "foundation/CProcessEnumerator.h"

namespace {

// A process whose file could not be read is listed by its bare name: it
// keeps empty texts.
void FillProcessEntry(ProcessEntry& entry, const CProcessEntry& process) {
    // Resetting the entry first clears what a reused array held before, also for the early return
    // below.
    entry = ProcessEntry();
    entry.id = process.id;
    const std::string_view path(process.name.GetString(), static_cast<std::size_t>(process.name.GetLength()));
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) return;
    CopyFixedText(entry.path, sizeof entry.path, path);
    CopyFixedText(entry.name, sizeof entry.name, path.substr(slash + 1));
}

}  // namespace

CProcessFinder::CProcessFinder() = default;

// Defined here because the header only declares CProcessEnumerator, and destroying the unique_ptr
// needs the complete type.
CProcessFinder::~CProcessFinder() = default;

bool CProcessFinder::Load() {
    if (!enumerator_) enumerator_ = CreateProcessEnumerator();
    return enumerator_ != nullptr;
}

void CProcessFinder::Unload() { enumerator_.reset(); }

bool CProcessFinder::Enumerate(ProcessEntry* entries, int maximum, int* count) {
    if (count != nullptr) *count = 0;
    if (!Load() || !enumerator_->Enumerate()) return false;
    int listed = 0;
    int filled = 0;
    while (const CProcessEntry* process = enumerator_->Next()) {
        if (entries != nullptr && filled < maximum) FillProcessEntry(entries[filled++], *process);
        // Counting goes on past the array's end: with 120 processes and room for 100, count is 120
        // and 100 entries are filled.
        ++listed;
    }
    if (count != nullptr) *count = listed;
    return true;
}

DWORD CProcessFinder::FindOtherProcess(const CString& path) {
    return Load() ? ::FindOtherProcess(*enumerator_, path) : 0;
}
