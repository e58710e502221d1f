/*
 * Holds one block from either of two allocators; block_ tells Free which one has to release it, so
 * the named free methods are interchangeable.
 */
#include "disk/offline/CDataBuffer.h"

#include <new>

#include "platform/core/GlobalMemoryApi.h"

CDataBuffer::~CDataBuffer() { Free(); }

BOOL CDataBuffer::Alloc(std::int32_t n) {
    Free();
    if (n <= 0) return FALSE;
    data = new (std::nothrow) BYTE[static_cast<std::size_t>(n)]();
    if (data == nullptr) return FALSE;
    length = n;
    return TRUE;
}

void CDataBuffer::Free() {
    if (block_) {
        GlobalUnlock(block_);
        GlobalFree(block_);
        block_ = HGLOBAL();
    } else {
        delete[] data;
    }
    data = nullptr;
    length = 0;
}

BOOL CDataBuffer::AllocLarge(std::int32_t n) {
    // Zero and negative sizes also go this way, and Alloc refuses them after freeing the old
    // block.
    if (n <= kLargeHeapLimit) return Alloc(n);
    Free();
    block_ = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(n));
    data = block_ ? static_cast<BYTE*>(GlobalLock(block_)) : nullptr;
    if (data == nullptr) {
        // Releases a global block that was allocated but could not be locked.
        Free();
        return FALSE;
    }
    length = n;
    return TRUE;
}

void CDataBuffer::FreeLarge() { Free(); }
