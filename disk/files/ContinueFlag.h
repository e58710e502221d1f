#pragma once
// The continue flag a progress window lends a data job: an int32 of the
// window's that the job sets to 1 when it starts and to 0 when it ends,
// and that the window's thread sets to 0 to stop the job. Both threads
// reach it through atomic accesses.

#include <atomic>
#include <cstdint>

class ContinueFlag {
public:
    ContinueFlag() = default;
    explicit ContinueFlag(std::int32_t* flag) : flag_(flag) {}

    // Whether the window lent one.
    bool IsOffered() const { return flag_ != nullptr; }
    // False only when the window lent a flag that is 0 now.
    bool ShouldContinue() const {
        return flag_ == nullptr || std::atomic_ref<std::int32_t>(*flag_).load(std::memory_order_acquire) != 0;
    }
    void Store(std::int32_t value) const {
        if (flag_ != nullptr) std::atomic_ref<std::int32_t>(*flag_).store(value, std::memory_order_release);
    }

private:
    std::int32_t* flag_ = nullptr;
};
