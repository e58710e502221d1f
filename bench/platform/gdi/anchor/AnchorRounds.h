#pragma once
// Our drawing timed against anchors doing the same job, in one process:
// each round times our batch and an anchor's in turns, on the calling
// thread's processor clock, so a busy machine touches both alike. Each
// anchor's counter `x_<anchor>` is the median of the rounds' ratios
// (ours / anchor) and `min_<anchor>` the smallest; `load` is the
// machine's load.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace cairoanchor {

struct Anchor {
    const char* name;
    std::function<void()> draw;
};

// One benchmark iteration is a round against each anchor in turn.
inline void Interleave(benchmark::State& state, const std::function<void()>& ours, const std::vector<Anchor>& anchors) {
    std::vector<testsupport::AlternatingRatio> ratios(anchors.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < anchors.size(); ++i) ratios[i].Run(ours, anchors[i].draw);
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        state.counters[std::string("x_") + anchors[i].name] = ratios[i].Median();
        state.counters[std::string("min_") + anchors[i].name] = ratios[i].Min();
    }
    state.counters["load"] = testsupport::MachineLoad();
}

}  // namespace cairoanchor
