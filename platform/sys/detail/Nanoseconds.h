#pragma once
// File times as the host reports them, in nanoseconds since 1970.

#include <cstdint>
#include <ctime>

namespace plat::detail {

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

inline std::int64_t Nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * kNanosecondsPerSecond + t.tv_nsec; }

}  // namespace plat::detail
