/*
 * Frees a pair of blocks; the hook is looked up at release, so it must be the one that was wired
 * when the blocks were allocated.
 */
#include "comm/DataBufferPair.h"

#include <cstdlib>

#include "foundation/FoundationServices.h"

namespace {

void FreeDataBlock(void* block) {
    if (block == nullptr) return;
    if (const ValueFreeFunc release = GetFoundationServices().valueFreeHook) {
        release(block, kValueBlock);
    } else {
        std::free(block);
    }
}

}  // namespace

void DataBufferPair::Clear() {
    data = nullptr;
    size = 0;
    second = nullptr;
}

void DataBufferPair::Release() {
    FreeDataBlock(second);
    FreeDataBlock(data);
    Clear();
}
