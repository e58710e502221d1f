#pragma once
// A block of bytes and its length, in which answers are built and request
// and answer blocks are passed around. Two allocation schemes: the heap
// (Alloc) and the large scheme (AllocLarge: the heap up to 20000 bytes,
// a locked global memory block above). A block is freed by the scheme
// that made it; the destructor does so too.

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CDataBuffer {
public:
    // Blocks of the large scheme up to this size come from the heap.
    static constexpr std::int32_t kLargeHeapLimit = 20000;

    CDataBuffer() = default;
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;
    ~CDataBuffer();

    // Frees the old block, then takes n zeroed bytes from the heap; no
    // block for n <= 0. TRUE when a block was allocated.
    BOOL Alloc(std::int32_t n);
    void Free();
    // Frees the old block, then takes n zeroed bytes by the large scheme.
    BOOL AllocLarge(std::int32_t n);
    void FreeLarge();

    // Null without a block; length is set only by a successful allocation.
    BYTE* data = nullptr;
    std::int32_t length = 0;

private:
    // The global block of the large scheme, if data lies in one.
    HGLOBAL block_{};
};
