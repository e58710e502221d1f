// Installing a 50 MB update (downloaded from a loopback server, size and
// digest checked, renamed into place) against hashing the same bytes and
// copying them into a file plainly.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/update/UpdateInstaller.h"
#include "foundation/AppPath.h"
#include "platform/net/DigestApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/httpserver/HttpTestServer.h"

namespace updateinstallbench {

constexpr std::size_t kUpdateBytes = 50u << 20;

// Fills the string eight bytes at a time from a generator with a fixed seed, so each run installs
// the same bytes. A tail shorter than eight bytes would stay zero; 50 << 20 is 52,428,800, a
// multiple of eight, so there is none here.
std::string RandomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::mt19937_64 random(11);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        bytes.replace(i, 8, reinterpret_cast<const char*>(&word), 8);
    }
    return bytes;
}

void CopyPlainly(const std::string& path, const std::string& bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A short write counts as a failure too, since a partial copy would make the baseline look
    // faster than it is.
    if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(file);
}

void BM_InstallAgainstHashAndCopy(benchmark::State& state) {
    const testsupport::TemporaryFolder folder;
    setenv("JOLENSTAR_HOME", folder.Path().c_str(), 1);
    const std::string bytes = RandomBytes(kUpdateBytes);
    testsupport::HttpTestServer server;
    server.ServeFile("/big.bin", bytes);
    UpdateFile file;
    file.name = "big.bin";
    file.size = bytes.size();
    file.sha256 = plat::Sha256Hex(bytes);
    file.url = server.Url("/big.bin").c_str();
    UpdateInstaller installer(GetAppFolder());
    const std::string plainPath = folder.Path() + "/plain.bin";
    // Elapsed time is compared, so that waiting on the socket and the disk counts.
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    bool installed = true;
    // Install() stands before the &&, so it still runs after an earlier failure, and one failure
    // keeps the flag false to the end.
    auto install = [&] { installed = installer.Install({file}) && installed; };
    auto plain = [&] {
        // The digest is otherwise unused, and the hashing could be optimized away without this.
        benchmark::DoNotOptimize(plat::Sha256Hex(bytes));
        CopyPlainly(plainPath, bytes);
    };
    for (auto _ : state) ratio.Run(install, plain);
    if (!installed) state.SkipWithError(installer.Error().GetString());
    state.counters["install_over_hash_and_copy"] = ratio.Median();
}
BENCHMARK(BM_InstallAgainstHashAndCopy)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace updateinstallbench
