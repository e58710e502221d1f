/*
 * Unmarks each slot, so that its next lookup formats the text anew.
 */
#include "grid/ValueTextMemo.h"

void ValueTextMemo::Clear() {
    for (Slot& slot : slots_) slot.filled = false;
}
