/*
 * Hands out zero-filled memory blocks by handle, kept in one process-wide table under one mutex.
 * Callers allocate a block, lock it to get its address, unlock it and finally free it. Resizing
 * needs a lock count of zero, because it moves the data. The mutex covers the table, not the bytes
 * a locked address points to.
 */
#include "platform/core/GlobalMemoryApi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/base/HandleCounter.h"
#include "platform/sys/LastErrorApi.h"

namespace {

constexpr std::size_t kMaxGlobalBlock = 0x80000000u;

struct GlobalBlock {
    std::unique_ptr<BYTE[]> data;
    // The size asked for, which is 0 for an empty block although its buffer has one byte.
    std::size_t size = 0;
    int locks = 0;
};

struct GlobalBlockTable {
    std::mutex lock;
    std::unordered_map<DWORD, GlobalBlock> blocks;

    // Call with the mutex held, and use the result only while it stays held, as another thread
    // could erase the entry.
    GlobalBlock* Find(HGLOBAL mem) {
        auto it = blocks.find(mem.value);
        return it == blocks.end() ? nullptr : &it->second;
    }
};

GlobalBlockTable& GlobalBlocks() {
    static GlobalBlockTable table;
    return table;
}

// A zero-filled buffer of the size (at least one byte, so a lock of an
// empty block still gives an address); null when it cannot be had.
std::unique_ptr<BYTE[]> NewGlobalBuffer(std::size_t bytes) {
    if (bytes > kMaxGlobalBlock) return nullptr;
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[std::max<std::size_t>(bytes, 1)]());
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    (void)flags;
    auto data = NewGlobalBuffer(bytes);
    DWORD value = data ? plat::HandleCounter::Next() : 0;
    // Zero stands for failure of either the buffer or the handle, so it never becomes a key.
    if (value == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    table.blocks.emplace(value, GlobalBlock{std::move(data), bytes, 0});
    return HGLOBAL(value);
}

LPVOID GlobalLock(HGLOBAL mem) {
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = table.Find(mem);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = table.Find(mem);
    if (block == nullptr || block->locks == 0) return FALSE;
    // TRUE means locks remain: going from 2 to 1 gives TRUE, from 1 to 0 FALSE.
    return --block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    if (table.blocks.erase(mem.value) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL mem) {
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = table.Find(mem);
    return block ? block->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags) {
    (void)flags;
    auto& table = GlobalBlocks();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = table.Find(mem);
    // A locked block is refused, since replacing its buffer would leave the address from
    // GlobalLock dangling.
    if (block == nullptr || block->locks > 0) {
        SetLastError(block ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Allocated before the old buffer is let go, so a failure leaves the block as it was.
    auto data = NewGlobalBuffer(bytes);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Copies the smaller size: growing from 40 to 100 bytes keeps 40 and leaves 60 zeros, while
    // shrinking from 100 to 40 drops the tail.
    std::memcpy(data.get(), block->data.get(), std::min(block->size, bytes));
    block->data = std::move(data);
    block->size = bytes;
    return mem;
}
