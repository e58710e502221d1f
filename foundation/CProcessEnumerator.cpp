/*
 * Copies the process table into entries it owns and hands them out one by one as borrowed
 * pointers. Enumerate must come before Next, and FindOtherProcess does both, so it discards the
 * caller's earlier list and position.
 */
#include "foundation/CProcessEnumerator.h"

#include "platform/core/ProcessApi.h"

bool CProcessEnumerator::Enumerate() {
    Clear();
    for (const plat::ProcessEntry& process : plat::ListProcesses()) {
        entries_.push_back(std::make_unique<CProcessEntry>(process.id, CString(process.executable)));
    }
    return !entries_.empty();
}

CProcessEntry* CProcessEnumerator::Next() {
    const std::size_t at = position_.value_or(0);
    if (at >= entries_.size()) {
        position_ = entries_.size();
        return nullptr;
    }
    position_ = at + 1;
    return entries_[at].get();
}

void CProcessEnumerator::Clear() {
    entries_.clear();
    position_.reset();
}

std::unique_ptr<CProcessEnumerator> CreateProcessEnumerator() { return std::make_unique<CProcessEnumerator>(); }

DWORD FindOtherProcess(CProcessEnumerator& processes, const CString& path) {
    if (!processes.Enumerate()) return 0;
    const DWORD self = GetCurrentProcessId();
    while (const CProcessEntry* process = processes.Next()) {
        // Skipping our own id lets a program search for its own path and find only another copy.
        if (process->id != self && process->name.CompareNoCase(path) == 0) return process->id;
    }
    return 0;
}
