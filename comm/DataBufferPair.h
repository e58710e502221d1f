#pragma once
// Two data blocks of the formula data source, the first with its size.
// The blocks come from the value memory hook (kind 0) or, while no hook
// is wired, from malloc.

#include <cstdint>

struct DataBufferPair {
    void* data = nullptr;
    std::uint32_t size = 0;
    void* second = nullptr;

    // Forgets the blocks without freeing them.
    void Clear();
    // Frees the second block, then the first, and clears.
    void Release();
};
