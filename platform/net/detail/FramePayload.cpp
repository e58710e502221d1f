#include "platform/net/detail/FramePayload.h"

#include <utility>

#include "platform/net/detail/FramePayloadPool.h"

namespace plat::detail {

// Not zero-filled: a claimed length costs address space only until the
// bytes really arrive.
FramePayload::FramePayload(std::size_t size)
    : FramePayload(size, Buffer{std::unique_ptr<BYTE[]>(new BYTE[size + 1]), size + 1}, {}) {}

FramePayload::FramePayload(std::size_t size, Buffer buffer, std::weak_ptr<FramePayloadPool> pool)
    : buffer_(std::move(buffer)), size_(size), pool_(std::move(pool)) {
    buffer_.bytes[size] = 0;
}

FramePayload::~FramePayload() {
    if (auto pool = pool_.lock()) pool->Give(std::move(buffer_));
}

}  // namespace plat::detail
