/*
 * Allocates a zero-filled global block that stays locked for as long as its holder keeps it, so
 * the data pointer remains valid.
 */
#include "foundation/GlobalBlockHolder.h"

#include "platform/core/GlobalMemoryApi.h"

GlobalBlockHolder::~GlobalBlockHolder() { FreeGlobalBlock(*this); }

void* AllocGlobalBlock(GlobalBlockHolder& holder, LONG_PTR size) {
    // The previous block goes first, even when the new size is refused.
    FreeGlobalBlock(holder);
    if (size <= 0) return nullptr;
    holder.m_handle = GlobalAlloc(GHND, static_cast<std::size_t>(size));
    if (!holder.m_handle) return nullptr;
    holder.m_data = GlobalLock(holder.m_handle);
    return holder.m_data;
}

void FreeGlobalBlock(GlobalBlockHolder& holder) {
    if (!holder.m_handle) return;
    GlobalUnlock(holder.m_handle);
    GlobalFree(holder.m_handle);
    // Cleared so that a second call, or the destructor, finds nothing to free.
    holder.m_handle = HGLOBAL{};
    holder.m_data = nullptr;
}
