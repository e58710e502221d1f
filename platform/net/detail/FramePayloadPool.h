#pragma once
// Buffers of large payloads kept for the next answers of a connection. A
// fresh buffer of a megabyte is fresh pages: every answer would pay a page
// fault for each page it fills and the unmapping when its owner lets it
// go. Small payloads come from the allocator's own free lists and are not
// kept. What the pools of all connections keep together is bounded, and a
// connection that closes lets its buffers go. Thread safe: payloads are
// made on the I/O thread and let go on the owner's.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/detail/FramePayload.h"

namespace plat::detail {

class FramePayloadPool : public std::enable_shared_from_this<FramePayloadPool> {
public:
    // Payloads from this size on are pooled.
    static constexpr std::size_t kPooledMin = FramePayload::kLargeSize;
    // What one pool keeps at most, in buffers and in bytes.
    static constexpr std::size_t kMaxBuffers = 4;
    static constexpr std::size_t kMaxBytes = 16u << 20;
    // What the pools of the process keep at most together.
    static constexpr std::size_t kMaxProcessBytes = 16u << 20;

    FramePayloadPool() = default;
    ~FramePayloadPool();
    FramePayloadPool(const FramePayloadPool&) = delete;
    FramePayloadPool& operator=(const FramePayloadPool&) = delete;

    // A payload of size bytes, in a kept buffer when one fits.
    std::shared_ptr<FramePayload> Make(std::size_t size);
    // Keeps the buffer of a payload that is done, while there is room.
    void Give(FramePayload::Buffer buffer);
    // Lets every kept buffer go and keeps none from now on: the connection
    // closed.
    void Close();

    std::size_t KeptBuffers() const;
    // The bytes all pools keep.
    static std::size_t ProcessKeptBytes();

private:
    // The smallest kept buffer that holds needed bytes without wasting
    // more than as much again; empty when none does.
    FramePayload::Buffer TakeFitting(std::size_t needed);

    mutable std::mutex lock_;
    std::vector<FramePayload::Buffer> kept_;
    std::size_t keptBytes_ = 0;
    bool closed_ = false;
};

}  // namespace plat::detail
