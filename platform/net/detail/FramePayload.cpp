/*
 * Holds the bytes of one frame in a buffer with a single owner. The capacity alone decides between
 * heap and mmap, and Free repeats that test to pick the matching release, so capacity_ has to stay
 * the allocated size. The payload's destructor hands the buffer to its pool while that still
 * exists.
 */
#include "platform/net/detail/FramePayload.h"

#include <sys/mman.h>

#include <new>
#include <utility>

#include "platform/net/detail/FramePayloadPool.h"

namespace plat::detail {

FramePayload::Buffer FramePayload::Buffer::Allocate(std::size_t capacity) {
    if (capacity < kLargeSize) return Buffer(new BYTE[capacity], capacity);
    void* pages = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return Buffer(static_cast<BYTE*>(pages), capacity);
}

FramePayload::Buffer::Buffer(Buffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

FramePayload::Buffer& FramePayload::Buffer::operator=(Buffer&& other) noexcept {
    if (this != &other) {
        Free();
        bytes_ = std::exchange(other.bytes_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

FramePayload::Buffer::~Buffer() { Free(); }

void FramePayload::Buffer::Free() {
    if (bytes_ == nullptr) return;
    if (capacity_ < kLargeSize) {
        delete[] bytes_;
    } else {
        munmap(bytes_, capacity_);
    }
    bytes_ = nullptr;
    capacity_ = 0;
}

// The extra byte is for the NUL, so a payload of 65535 bytes already gets mapped pages.
FramePayload::FramePayload(std::size_t size) : FramePayload(size, Buffer::Allocate(size + 1), {}) {}

FramePayload::FramePayload(std::size_t size, Buffer buffer, std::weak_ptr<FramePayloadPool> pool)
    : buffer_(std::move(buffer)), size_(size), pool_(std::move(pool)) {
    buffer_.Bytes()[size] = 0;
}

FramePayload::~FramePayload() {
    // A payload without a pool, or one that outlived it, gets null here and buffer_ frees itself.
    if (auto pool = pool_.lock()) pool->Give(std::move(buffer_));
}

}  // namespace plat::detail
