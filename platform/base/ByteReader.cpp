/*
 * Implements the checked reads: each tests the remaining length first and goes through Fail when
 * it is too short.
 */
#include "platform/base/ByteReader.h"

namespace plat {

// With the position at the end, later reads of one byte or more fail too. Seek can move back, but
// ok_ stays false.
bool ByteReader::Fail() {
    ok_ = false;
    pos_ = size_;
    return false;
}

bool ByteReader::Seek(std::size_t pos) {
    if (pos > size_) return Fail();
    pos_ = pos;
    return true;
}

bool ByteReader::Skip(std::size_t n) {
    if (!Has(n)) return Fail();
    pos_ += n;
    return true;
}

bool ByteReader::Bytes(void* out, std::size_t n) {
    if (!Has(n)) {
        if (out != nullptr && n != 0) std::memset(out, 0, n);
        return Fail();
    }
    if (n != 0) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

std::string_view ByteReader::View(std::size_t n) {
    if (!Has(n)) {
        Fail();
        return {};
    }
    // Points into the reader's buffer, so it must not outlive it.
    std::string_view view(reinterpret_cast<const char*>(data_) + pos_, n);
    pos_ += n;
    return view;
}

std::string ByteReader::FixedString(std::size_t n) {
    std::string_view field = View(n);
    return std::string(field.substr(0, field.find('\0')));
}

}  // namespace plat
