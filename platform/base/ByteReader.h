#pragma once
// Bounds-checked little-endian reader over bytes received from a file or
// a peer. A read past the end yields zero, moves to the end and sets the
// failure flag, so a parser checks Ok() once after a run of reads.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace plat {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0) {}
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }
    bool Ok() const { return ok_; }
    // True when n more bytes can be read.
    bool Has(std::size_t n) const { return n <= Remaining(); }

    bool Seek(std::size_t pos);
    bool Skip(std::size_t n);

    template <class T>
    T Read() {
        static_assert(std::is_arithmetic_v<T>, "Read<T> takes integer or floating types");
        T value{};
        Bytes(&value, sizeof value);
        return value;
    }
    std::uint8_t U8() { return Read<std::uint8_t>(); }
    std::uint16_t U16() { return Read<std::uint16_t>(); }
    std::uint32_t U32() { return Read<std::uint32_t>(); }
    std::uint64_t U64() { return Read<std::uint64_t>(); }
    std::int8_t I8() { return Read<std::int8_t>(); }
    std::int16_t I16() { return Read<std::int16_t>(); }
    std::int32_t I32() { return Read<std::int32_t>(); }
    std::int64_t I64() { return Read<std::int64_t>(); }
    float F32() { return Read<float>(); }
    double F64() { return Read<double>(); }

    // Copies n bytes; on a short buffer copies nothing, zero-fills out and fails.
    bool Bytes(void* out, std::size_t n);
    // A view of the next n bytes (empty on failure).
    std::string_view View(std::size_t n);
    // A fixed-width text field: n bytes, cut at the first NUL.
    std::string FixedString(std::size_t n);

private:
    bool Fail();

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace plat
