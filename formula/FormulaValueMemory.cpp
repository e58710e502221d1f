/*
 * Picks where formula values get their storage: an atomic pointer names the installed memory, and
 * while it is null a heap fallback built on non-throwing new serves.
 */
#include "formula/FormulaValueMemory.h"

#include <atomic>
#include <new>

namespace {

class HeapValueMemory final : public FormulaValueMemory {
public:
    void* Allocate(FormulaMemoryKind, std::size_t bytes) override {
        return ::operator new(bytes, std::nothrow);
    }
    void Free(FormulaMemoryKind, void* block) override { ::operator delete(block); }
};

std::atomic<FormulaValueMemory*>& InstalledValueMemory() {
    static std::atomic<FormulaValueMemory*> memory{nullptr};
    return memory;
}

}  // namespace

FormulaValueMemory& FormulaValueMemory::Current() {
    static HeapValueMemory heap;
    // Pairs with the release store in Install, so a thread seeing the pointer also sees the
    // object's setup.
    FormulaValueMemory* memory = InstalledValueMemory().load(std::memory_order_acquire);
    return memory != nullptr ? *memory : heap;
}

void FormulaValueMemory::Install(FormulaValueMemory* memory) {
    InstalledValueMemory().store(memory, std::memory_order_release);
}
