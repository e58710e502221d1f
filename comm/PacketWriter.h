#pragma once
// Builds a request or answer packet as PacketReader reads it: the header,
// then values (Put<T>) and runs of records (Records<T>) of the layouts in
// comm/PacketLayouts.h, appended or at an offset. Writing at an offset past
// the end fills the gap with zeros, as a packet's unused bytes are. Header
// only, so the tests' and benches' servers build packets with it too.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "comm/RequestHeader.h"

class PacketWriter {
public:
    // An empty packet: its writer gives the header (or, for a packet that
    // is no more than bytes handed on, none).
    PacketWriter() = default;
    explicit PacketWriter(const RequestHeader& header) { Put(header); }

    // By value: a field of a packed record binds no reference.
    template <class T>
    void Put(T value) {
        Put(buffer_.size(), value);
    }
    template <class T>
    void Put(std::size_t offset, T value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "a packet field is plain bytes");
        Write(offset, &value, sizeof value);
    }
    template <class T>
    void Records(std::span<const T> records) {
        Records(buffer_.size(), records);
    }
    template <class T>
    void Records(std::size_t offset, std::span<const T> records) {
        static_assert(std::is_trivially_copyable_v<T>, "a record layout is plain bytes");
        Write(offset, records.data(), records.size_bytes());
    }
    void Bytes(std::string_view bytes) { Write(buffer_.size(), bytes.data(), bytes.size()); }
    void Bytes(std::size_t offset, std::string_view bytes) { Write(offset, bytes.data(), bytes.size()); }
    void Zeros(std::size_t n) { buffer_.append(n, '\0'); }
    // Zeros up to size bytes: a packet of a fixed length whose end is unused.
    void PadTo(std::size_t size) {
        if (buffer_.size() < size) buffer_.resize(size, '\0');
    }
    void Reserve(std::size_t n) { buffer_.reserve(n); }
    // A text field of size bytes: the text cut to size, padded with zeros.
    void Text(std::string_view text, std::size_t size) {
        const std::string_view cut = text.substr(0, size);
        Bytes(cut);
        Zeros(size - cut.size());
    }
    // The header as written, to change a field once the rest is known.
    RequestHeader Header() const {
        RequestHeader header;
        std::memcpy(&header, buffer_.data(), std::min(sizeof header, buffer_.size()));
        return header;
    }
    void SetHeader(const RequestHeader& header) { Put(0, header); }

    std::size_t Size() const { return buffer_.size(); }
    const std::string& Data() const { return buffer_; }
    // Never inlined: GCC's optimiser, seeing a short string taken out of
    // a writer on the caller's stack, misreads its copy as reaching past it.
    [[gnu::noinline]] std::string Take() {
        std::string packet;
        packet.swap(buffer_);
        return packet;
    }

private:
    void Write(std::size_t offset, const void* bytes, std::size_t n) {
        if (buffer_.size() < offset + n) buffer_.resize(offset + n, '\0');
        if (n != 0) std::memcpy(buffer_.data() + offset, bytes, n);
    }

    std::string buffer_;
};
