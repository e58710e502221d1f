/*
 * Copies values in and out with memcpy, so offsets need no alignment.
 */
#include "platform/win/detail/ExtraBytes.h"

#include <cstring>

namespace plat::detail {

bool ReadExtraBytes(const std::vector<BYTE>& bytes, int offset, std::size_t size, LONG_PTR& out) {
    // The sign is tested before the cast, which would make a negative offset huge. With 8 bytes
    // stored, offset 4 takes a 4-byte value but not an 8-byte one.
    if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes.size()) return false;
    if (size == sizeof(LONG)) {
        LONG narrow = 0;
        std::memcpy(&narrow, bytes.data() + offset, sizeof narrow);
        out = narrow;
    } else {
        std::memcpy(&out, bytes.data() + offset, sizeof out);
    }
    return true;
}

bool WriteExtraBytes(std::vector<BYTE>& bytes, int offset, std::size_t size, LONG_PTR value, LONG_PTR& old) {
    // This read also serves as the bounds check for the write.
    if (!ReadExtraBytes(bytes, offset, size, old)) return false;
    if (size == sizeof(LONG)) {
        const LONG narrow = static_cast<LONG>(value);
        std::memcpy(bytes.data() + offset, &narrow, sizeof narrow);
    } else {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }
    return true;
}

}  // namespace plat::detail
