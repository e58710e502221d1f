#include "comm/DataBufferPair.h"

#include <cstdlib>

#include "foundation/ValueMemory.h"

namespace {

void FreeDataBlock(void* block) {
    if (block == nullptr) return;
    if (ValueFreeHook != nullptr) {
        ValueFreeHook(block, kValueBlock);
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
