/*
 * Keeps large buffers between payloads: Make looks for a kept one before it allocates, and the
 * payload's destructor brings it back through Give. lock_ guards the list of one pool, while an
 * atomic count shared by the process caps all pools together. Bytes enter both counts in Give and
 * leave both in TakeFitting or Close, so the two have to change together.
 */
#include "platform/net/detail/FramePayloadPool.h"

#include <utility>

namespace plat::detail {
namespace {

std::atomic<std::size_t>& ProcessKept() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

// Takes bytes from the process's share; false when they do not fit.
bool ReserveProcessBytes(std::size_t bytes) {
    std::size_t kept = ProcessKept().load();
    do {
        // A failed exchange reloads kept, so the limit is tested again with the new sum.
        if (kept + bytes > FramePayloadPool::kMaxProcessBytes) return false;
    } while (!ProcessKept().compare_exchange_weak(kept, kept + bytes));
    return true;
}

}  // namespace

FramePayloadPool::~FramePayloadPool() { Close(); }

std::shared_ptr<FramePayload> FramePayloadPool::Make(std::size_t size) {
    if (size < kPooledMin) return std::make_shared<FramePayload>(size);
    FramePayload::Buffer buffer = TakeFitting(size + 1);
    if (!buffer) buffer = FramePayload::Buffer::Allocate(size + 1);
    // The weak pointer lets a payload outlive the pool; it works only for a pool owned by a
    // shared_ptr.
    return std::make_shared<FramePayload>(size, std::move(buffer), weak_from_this());
}

void FramePayloadPool::Give(FramePayload::Buffer buffer) {
    std::lock_guard guard(lock_);
    const std::size_t bytes = buffer.Capacity();
    // The process's share is asked for last, since a reservation made before another test failed
    // would never be given back.
    if (closed_ || kept_.size() >= kMaxBuffers || keptBytes_ + bytes > kMaxBytes || !ReserveProcessBytes(bytes)) {
        return;
    }
    keptBytes_ += bytes;
    kept_.push_back(std::move(buffer));
}

void FramePayloadPool::Close() {
    // Unmapped once the lock is let go.
    std::vector<FramePayload::Buffer> released;
    std::lock_guard guard(lock_);
    closed_ = true;
    released.swap(kept_);
    ProcessKept() -= keptBytes_;
    keptBytes_ = 0;
}

std::size_t FramePayloadPool::KeptBuffers() const {
    std::lock_guard guard(lock_);
    return kept_.size();
}

std::size_t FramePayloadPool::ProcessKeptBytes() { return ProcessKept().load(); }

FramePayload::Buffer FramePayloadPool::TakeFitting(std::size_t needed) {
    std::lock_guard guard(lock_);
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        // With needed at 65537, capacities from 65537 to 131075 fit.
        if (it->Capacity() >= needed && it->Capacity() / 2 <= needed &&
            (best == kept_.end() || it->Capacity() < best->Capacity())) {
            best = it;
        }
    }
    if (best == kept_.end()) return {};
    FramePayload::Buffer buffer = std::move(*best);
    kept_.erase(best);
    keptBytes_ -= buffer.Capacity();
    ProcessKept() -= buffer.Capacity();
    return buffer;
}

}  // namespace plat::detail
