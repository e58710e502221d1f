#pragma once
// The payload of one received frame, allocated at its full size when the
// header arrives and filled in place. Bytes below Received() are never
// written again, so another thread may read them (progress reports) while
// the rest arrives; a NUL byte follows the payload. A payload taken from
// a pool gives its buffer back when the last holder lets it go.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class FramePayloadPool;

class FramePayload {
public:
    // Buffers from this size on are large.
    static constexpr std::size_t kLargeSize = 64u << 10;

    // Storage of a payload. Large buffers are pages of their own, which go
    // back to the system the moment they are let go rather than staying
    // in the allocator's heap; small ones come from the heap.
    class Buffer {
    public:
        Buffer() = default;
        // Not zero-filled: a claimed length costs address space only until
        // the bytes really arrive. Throws std::bad_alloc without room.
        static Buffer Allocate(std::size_t capacity);
        Buffer(Buffer&& other) noexcept;
        Buffer& operator=(Buffer&& other) noexcept;
        ~Buffer();

        BYTE* Bytes() const { return bytes_; }
        std::size_t Capacity() const { return capacity_; }
        explicit operator bool() const { return bytes_ != nullptr; }

    private:
        Buffer(BYTE* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}
        void Free();

        BYTE* bytes_ = nullptr;
        std::size_t capacity_ = 0;
    };

    // A buffer of its own.
    explicit FramePayload(std::size_t size);
    // A buffer of at least size + 1 bytes, returned to the pool at the end.
    FramePayload(std::size_t size, Buffer buffer, std::weak_ptr<FramePayloadPool> pool);
    ~FramePayload();
    FramePayload(const FramePayload&) = delete;
    FramePayload& operator=(const FramePayload&) = delete;

    std::size_t Size() const { return size_; }
    const BYTE* Data() const { return buffer_.Bytes(); }
    std::string_view View() const { return {reinterpret_cast<const char*>(Data()), size_}; }
    std::size_t Received() const { return received_.load(std::memory_order_acquire); }
    bool Complete() const { return Received() == size_; }

    // The receiving side: room after the received bytes, and how many of
    // them it filled.
    BYTE* WriteArea() { return buffer_.Bytes() + received_.load(std::memory_order_relaxed); }
    std::size_t Room() const { return size_ - received_.load(std::memory_order_relaxed); }
    void Commit(std::size_t n) { received_.fetch_add(n, std::memory_order_release); }

private:
    Buffer buffer_;
    std::size_t size_;
    std::atomic<std::size_t> received_{0};
    std::weak_ptr<FramePayloadPool> pool_;
};

}  // namespace plat::detail
