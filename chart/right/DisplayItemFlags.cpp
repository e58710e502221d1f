/*
 * Stores one switch per command in two bytes; reading and setting both go through FindBit, so they
 * agree on the bit.
 */
#include "chart/right/DisplayItemFlags.h"

#include "chart/core/CKxView.h"
#include "foundation/ViewFlagBits.h"

namespace {

struct ItemBit {
    UINT command;
    int byte;
    BYTE mask;
};

// The command numbers don't follow the bit order, so a table maps them: 40030 is bit 0x10 of byte
// 0, while 40032 is bit 0x02 of byte 1.
constexpr ItemBit kItemBits[] = {
    {40001, 0, 0x01}, {40002, 0, 0x02}, {40003, 0, 0x04}, {40004, 0, 0x08}, {40030, 0, 0x10}, {40005, 0, 0x20},
    {40006, 0, 0x40}, {40007, 0, 0x80}, {40008, 1, 0x01}, {40032, 1, 0x02}, {40034, 1, 0x04}, {40031, 1, 0x08},
};

const ItemBit* FindBit(UINT command) {
    for (const ItemBit& bit : kItemBits) {
        if (bit.command == command) return &bit;
    }
    return nullptr;
}

}  // namespace

bool DisplayItemFlags::IsSet(UINT command, CKxView* view) const {
    if (view != nullptr && view->TestViewFlags(viewflag::kAllMaximised)) return true;
    const ItemBit* bit = FindBit(command);
    return bit != nullptr && (m_bytes[bit->byte] & bit->mask) != 0;
}

void DisplayItemFlags::Set(UINT command, bool on) {
    const ItemBit* bit = FindBit(command);
    if (bit == nullptr) return;
    if (on) {
        m_bytes[bit->byte] |= bit->mask;
    } else {
        m_bytes[bit->byte] &= static_cast<BYTE>(~bit->mask);
    }
}
