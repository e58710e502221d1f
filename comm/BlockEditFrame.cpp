/*
 * Holds one program-wide frame pointer, null until it is set; the pointer is stored without taking
 * ownership.
 */
#include "comm/BlockEditFrame.h"

namespace {

BlockEditFrame*& TheBlockEditFrame() {
    static BlockEditFrame* frame = nullptr;
    return frame;
}

}  // namespace

void SetBlockEditFrame(BlockEditFrame* frame) { TheBlockEditFrame() = frame; }

BlockEditFrame* GetBlockEditFrame() { return TheBlockEditFrame(); }
