#pragma once
// The payload of one received frame, allocated at its full size when the
// header arrives and filled in place. Bytes below Received() are never
// written again, so another thread may read them (progress reports) while
// the rest arrives; a NUL byte follows the payload.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class FramePayload {
public:
    explicit FramePayload(std::size_t size);

    std::size_t Size() const { return size_; }
    const BYTE* Data() const { return bytes_.get(); }
    std::string_view View() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
    std::size_t Received() const { return received_.load(std::memory_order_acquire); }
    bool Complete() const { return Received() == size_; }

    // The receiving side: room after the received bytes, and how many of
    // them it filled.
    BYTE* WriteArea() { return bytes_.get() + received_.load(std::memory_order_relaxed); }
    std::size_t Room() const { return size_ - received_.load(std::memory_order_relaxed); }
    void Commit(std::size_t n) { received_.fetch_add(n, std::memory_order_release); }

private:
    std::unique_ptr<BYTE[]> bytes_;
    std::size_t size_;
    std::atomic<std::size_t> received_{0};
};

}  // namespace plat::detail
