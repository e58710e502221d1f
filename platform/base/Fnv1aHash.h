#pragma once
// The 64-bit FNV-1a hash. Folder keys and journal checksums kept on disk
// are made of its values: they never change.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

class Fnv1aHash {
public:
    void AddByte(unsigned char byte) { value_ = (value_ ^ byte) * kPrime; }
    void AddBytes(const void* data, std::size_t size);
    void AddText(std::string_view text) { AddBytes(text.data(), text.size()); }
    std::uint64_t Value() const { return value_; }

    static std::uint64_t Of(std::string_view text);

private:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    std::uint64_t value_ = kOffsetBasis;
};

}  // namespace plat
