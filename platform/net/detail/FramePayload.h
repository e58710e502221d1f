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
    struct Buffer {
        std::unique_ptr<BYTE[]> bytes;
        std::size_t capacity = 0;
    };

    // A buffer of its own.
    explicit FramePayload(std::size_t size);
    // A buffer of at least size + 1 bytes, returned to the pool at the end.
    FramePayload(std::size_t size, Buffer buffer, std::weak_ptr<FramePayloadPool> pool);
    ~FramePayload();
    FramePayload(const FramePayload&) = delete;
    FramePayload& operator=(const FramePayload&) = delete;

    std::size_t Size() const { return size_; }
    const BYTE* Data() const { return buffer_.bytes.get(); }
    std::string_view View() const { return {reinterpret_cast<const char*>(Data()), size_}; }
    std::size_t Received() const { return received_.load(std::memory_order_acquire); }
    bool Complete() const { return Received() == size_; }

    // The receiving side: room after the received bytes, and how many of
    // them it filled.
    BYTE* WriteArea() { return buffer_.bytes.get() + received_.load(std::memory_order_relaxed); }
    std::size_t Room() const { return size_ - received_.load(std::memory_order_relaxed); }
    void Commit(std::size_t n) { received_.fetch_add(n, std::memory_order_release); }

private:
    Buffer buffer_;
    std::size_t size_;
    std::atomic<std::size_t> received_{0};
    std::weak_ptr<FramePayloadPool> pool_;
};

}  // namespace plat::detail
