#pragma once
// Two jobs of a benchmark timed in turns, each on its own, so that a change
// in the machine's speed touches both alike: the median of the pairs'
// A / B ratios of the processor time of the calling thread (which other
// programs on a busy machine do not take), or of the time passed for jobs
// that wait on other threads or processes (CLOCK_MONOTONIC).

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

class AlternatingRatio {
public:
    explicit AlternatingRatio(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) : clock_(clock) {}

    // Times a and b once each; either goes first every other time, so
    // neither gains from the caches the other left.
    template <class A, class B>
    void Run(A& a, B& b) {
        auto nothing = [] {};
        Run(a, b, nothing);
    }

    // The same with between run untimed before each of them, so that
    // neither finds the caches as it left them.
    template <class A, class B, class Between>
    void Run(A& a, B& b, Between& between) {
        const bool aFirst = ratios_.size() % 2 == 0;
        between();
        const std::int64_t first = aFirst ? Elapsed(a) : Elapsed(b);
        between();
        const std::int64_t second = aFirst ? Elapsed(b) : Elapsed(a);
        ratios_.push_back(aFirst ? static_cast<double>(first) / second : static_cast<double>(second) / first);
    }

    // 0 before any run.
    double Median() {
        if (ratios_.empty()) return 0.0;
        const auto middle = ratios_.begin() + static_cast<std::ptrdiff_t>(ratios_.size() / 2);
        std::nth_element(ratios_.begin(), middle, ratios_.end());
        return *middle;
    }

    // 0 before any run.
    double Min() const { return ratios_.empty() ? 0.0 : *std::min_element(ratios_.begin(), ratios_.end()); }

private:
    template <class Job>
    std::int64_t Elapsed(Job& job) const {
        timespec start{};
        timespec end{};
        clock_gettime(clock_, &start);
        job();
        clock_gettime(clock_, &end);
        return (end.tv_sec - start.tv_sec) * std::int64_t{1'000'000'000} + (end.tv_nsec - start.tv_nsec);
    }

    clockid_t clock_;
    std::vector<double> ratios_;
};

}  // namespace testsupport
