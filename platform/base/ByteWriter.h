#pragma once
// Little-endian writer that builds a byte block for a file or a peer.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace plat {

class ByteWriter {
public:
    template <class T>
    void Write(T value) {
        static_assert(std::is_arithmetic_v<T>, "Write<T> takes integer or floating types");
        Bytes(&value, sizeof value);
    }
    void U8(std::uint8_t v) { Write(v); }
    void U16(std::uint16_t v) { Write(v); }
    void U32(std::uint32_t v) { Write(v); }
    void U64(std::uint64_t v) { Write(v); }
    void I16(std::int16_t v) { Write(v); }
    void I32(std::int32_t v) { Write(v); }
    void I64(std::int64_t v) { Write(v); }
    void F32(float v) { Write(v); }
    void F64(double v) { Write(v); }

    void Bytes(const void* data, std::size_t n);
    void Bytes(std::string_view bytes) { Bytes(bytes.data(), bytes.size()); }
    void Zeros(std::size_t n) { buffer_.append(n, '\0'); }
    // A fixed-width text field: the text cut to n bytes, padded with NULs.
    void FixedString(std::string_view text, std::size_t n);
    // Room for n bytes in all, so a writer of a known size grows once.
    void Reserve(std::size_t n) { buffer_.reserve(n); }
    // Overwrites a 32-bit value already written, e.g. a length known later.
    void PatchU32(std::size_t offset, std::uint32_t v);

    std::size_t Size() const { return buffer_.size(); }
    const std::string& Data() const { return buffer_; }
    std::string Take() { return std::move(buffer_); }

private:
    std::string buffer_;
};

}  // namespace plat
