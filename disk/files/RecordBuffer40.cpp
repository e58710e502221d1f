/*
 * Holds zeroed bars in one owned block.
 */
#include "disk/files/RecordBuffer40.h"

#include <cstring>
#include <new>

int RecordBuffer40::SetSize(int count) {
    if (count <= 0) {
        Free();
        return 0;
    }
    if (count != count_) {
        // Freed before allocating, so both blocks never coexist and a failed allocation leaves the
        // count at 0.
        Free();
        records_.reset(new (std::nothrow) KLineRecord[static_cast<std::size_t>(count)]);
        if (!records_) return 0;
        count_ = count;
    }
    std::memset(records_.get(), 0, static_cast<std::size_t>(count_) * sizeof(KLineRecord));
    return 1;
}

void RecordBuffer40::Free() {
    records_.reset();
    count_ = 0;
}
