#pragma once
// Where formula extensions and series get their memory. The program routes
// it through its value memory hooks, so that blocks allocated by one module
// can be released by another; until then the heap serves.

#include <cstddef>

enum class FormulaMemoryKind : int {
    Extension = 3,  // one FormulaValueExt
    Series = 4,     // the elements of a series
};

class FormulaValueMemory {
public:
    virtual ~FormulaValueMemory() = default;

    // Raw storage of the given size, or null when none is left.
    virtual void* Allocate(FormulaMemoryKind kind, std::size_t bytes) = 0;
    virtual void Free(FormulaMemoryKind kind, void* block) = 0;

    // The installed memory, else the heap.
    static FormulaValueMemory& Current();
    // Installed before the first value exists and kept while values live;
    // null returns to the heap.
    static void Install(FormulaValueMemory* memory);
};
