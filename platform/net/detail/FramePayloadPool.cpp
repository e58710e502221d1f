#include "platform/net/detail/FramePayloadPool.h"

#include <utility>

namespace plat::detail {

std::shared_ptr<FramePayload> FramePayloadPool::Make(std::size_t size) {
    if (size < kPooledMin) return std::make_shared<FramePayload>(size);
    FramePayload::Buffer buffer = TakeFitting(size + 1);
    if (!buffer.bytes) buffer = {std::unique_ptr<BYTE[]>(new BYTE[size + 1]), size + 1};
    return std::make_shared<FramePayload>(size, std::move(buffer), weak_from_this());
}

void FramePayloadPool::Give(FramePayload::Buffer buffer) {
    std::lock_guard guard(lock_);
    if (kept_.size() >= kMaxBuffers || keptBytes_ + buffer.capacity > kMaxBytes) return;
    keptBytes_ += buffer.capacity;
    kept_.push_back(std::move(buffer));
}

std::size_t FramePayloadPool::KeptBuffers() const {
    std::lock_guard guard(lock_);
    return kept_.size();
}

FramePayload::Buffer FramePayloadPool::TakeFitting(std::size_t needed) {
    std::lock_guard guard(lock_);
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->capacity >= needed && it->capacity / 2 <= needed &&
            (best == kept_.end() || it->capacity < best->capacity)) {
            best = it;
        }
    }
    if (best == kept_.end()) return {};
    FramePayload::Buffer buffer = std::move(*best);
    kept_.erase(best);
    keptBytes_ -= buffer.capacity;
    return buffer;
}

}  // namespace plat::detail
