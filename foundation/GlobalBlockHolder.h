#pragma once
// Holds one movable, zero-filled global memory block, locked while held.
// The block is released with the holder.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class GlobalBlockHolder {
public:
    GlobalBlockHolder() = default;
    GlobalBlockHolder(const GlobalBlockHolder&) = delete;
    GlobalBlockHolder& operator=(const GlobalBlockHolder&) = delete;
    ~GlobalBlockHolder();

    HGLOBAL GetHandle() const { return m_handle; }
    // The locked block's address; null when the holder is empty.
    void* GetData() const { return m_data; }

private:
    friend void* AllocGlobalBlock(GlobalBlockHolder& holder, LONG_PTR size);
    friend void FreeGlobalBlock(GlobalBlockHolder& holder);

    HGLOBAL m_handle{};
    void* m_data = nullptr;
};

// Frees the held block, then holds a new zeroed block of the size; its
// address, or null (and an empty holder) for a size of 0 or less or when
// no memory is left.
void* AllocGlobalBlock(GlobalBlockHolder& holder, LONG_PTR size);
// Unlocks and frees the held block.
void FreeGlobalBlock(GlobalBlockHolder& holder);
