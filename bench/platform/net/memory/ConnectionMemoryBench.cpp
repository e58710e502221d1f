// The resident memory of many connections that each took several large
// answers at once, and again after every connection closed, in MiB beside
// the figure before they opened ("start", "open", "closed"). The server
// runs in a child process, so the figures are the client's alone. The
// rounds repeat opening and closing, as a long run would.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/platform/net/AnswerServerProcess.h"
#include "bench/platform/net/CountingOwner.h"
#include "bench/platform/net/TransportLink.h"
#include "platform/sys/Clock.h"

namespace connectionmemory {
namespace {

constexpr std::uint64_t kMaxWaitMs = 60000;

double ResidentMiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Opens the connections, has each take count answers of size bytes at
// once, and closes them; false when the answers did not all arrive.
bool OpenTakeAndClose(WORD port, std::size_t connections, std::size_t size, std::size_t count, double& open) {
    transportbench::CountingOwner owner;
    std::vector<std::unique_ptr<transportbench::TransportLink>> links;
    for (std::size_t i = 0; i < connections; ++i) {
        links.push_back(std::make_unique<transportbench::TransportLink>(port, owner.Handle()));
    }
    using Counts = transportbench::CountingOwner::Counts;
    if (!owner.PumpUntil([connections](const Counts& counts) { return counts.logins >= connections; }, kMaxWaitMs)) {
        return false;
    }
    const std::string request = transportbench::AnswersRequest(static_cast<DWORD>(size), static_cast<DWORD>(count));
    for (auto& link : links) link->Send(request);
    const std::size_t wanted = connections * count;
    const bool arrived = owner.PumpUntil([wanted](const Counts& counts) { return counts.answers >= wanted; }, kMaxWaitMs);
    open = ResidentMiB();
    links.clear();
    // What the closing connections still report.
    const std::uint64_t end = plat::Clock::Now() + 500;
    owner.PumpUntil([end](const Counts&) { return plat::Clock::Now() >= end; });
    return arrived;
}

void ConnectionsMemory(benchmark::State& state) {
    const auto connections = static_cast<std::size_t>(state.range(0));
    const auto size = static_cast<std::size_t>(state.range(1));
    const auto count = static_cast<std::size_t>(state.range(2));
    transportbench::AnswerServerProcess server;
    const double start = ResidentMiB();
    double open = 0;
    double mostOpen = 0;
    for (auto _ : state) {
        if (!OpenTakeAndClose(server.Port(), connections, size, count, open)) state.SkipWithError("answers did not arrive");
        mostOpen = std::max(mostOpen, open);
    }
    state.counters["start_MiB"] = start;
    state.counters["open_MiB"] = mostOpen;
    state.counters["closed_MiB"] = ResidentMiB();
}
BENCHMARK(ConnectionsMemory)->Args({200, 600 << 10, 4})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace connectionmemory
