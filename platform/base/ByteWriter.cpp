/*
 * Appends raw bytes to the growing buffer and patches values already in it.
 */
#include "platform/base/ByteWriter.h"

#include <cstring>

namespace plat {

void ByteWriter::Bytes(const void* data, std::size_t n) {
    if (n != 0) buffer_.append(static_cast<const char*>(data), n);
}

void ByteWriter::FixedString(std::string_view text, std::size_t n) {
    // Cutting first keeps the subtraction below from wrapping. "abc" in 5 bytes gets two NULs; a
    // text of n bes or more gets none.
    std::string_view cut = text.substr(0, n);
    Bytes(cut);
    Zeros(n - cut.size());
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t v) {
    if (offset + sizeof v <= buffer_.size()) std::memcpy(buffer_.data() + offset, &v, sizeof v);
}

}  // namespace plat
