#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ProgramFolderSwitch.h"

// Generating a sample market against writing the same files with plain
// system calls. The size is the benchmark's argument (0 default, 1 full),
// the worker threads $JS_BENCH_SAMPLE_JOBS (all processors when unset).
// The market is generated as the sample program generates it (its last
// days left open for the quote server's sessions), which ends once it is
// written and so keeps the memory it freed.
namespace samplebench {

struct WrittenFile {
    std::filesystem::path relative;
    std::size_t size;
};

// A program folder of its own, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() : root_(folder_.Path()) {}

    // Makes it the program folder.
    void Use() const {
        testsupport::SwitchProgramFolder(root_);
    }
    const std::filesystem::path& Root() const { return root_; }

    std::vector<WrittenFile> Files() const {
        std::vector<WrittenFile> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (entry.is_regular_file()) files.push_back({entry.path().lexically_relative(root_), entry.file_size()});
        }
        return files;
    }

private:
    const testsupport::TemporaryFolder folder_;
    const std::filesystem::path root_;
};

SampleOptions OptionsOf(const benchmark::State& state) {
    SampleOptions options;
    options.size = state.range(0) == 1 ? SampleSize::kFull : SampleSize::kDefault;
    options.lastDate = 20240315;
    const char* jobs = std::getenv("JS_BENCH_SAMPLE_JOBS");
    options.jobs = jobs != nullptr ? std::atoi(jobs) : 0;
    options.giveMemoryBack = false;
    return SampleModel::OpenFrom(options);
}

void Generate(const ScratchFolder& folder, const SampleOptions& options) {
    folder.Use();
    if (!SampleMarket::Generate(options, nullptr).written) std::abort();
}

// The floor: the same files and bytes, written in order with plain calls.
void WritePlainly(const ScratchFolder& folder, const std::vector<WrittenFile>& files) {
    const std::string bytes(1 << 20, 'x');
    for (const WrittenFile& file : files) {
        const std::filesystem::path path = folder.Root() / file.relative;
        std::filesystem::create_directories(path.parent_path());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t left = file.size; left > 0;) {
            const std::size_t part = std::min(left, bytes.size());
            if (::write(fd, bytes.data(), part) != static_cast<ssize_t>(part)) std::abort();
            left -= part;
        }
        ::close(fd);
    }
}

std::vector<WrittenFile> SampleFiles(const SampleOptions& options) {
    const ScratchFolder folder;
    folder.Use();
    SampleMarket::Generate(options, nullptr);
    return folder.Files();
}

void GenerateSample(benchmark::State& state) {
    const SampleOptions options = OptionsOf(state);
    const std::vector<WrittenFile> files = SampleFiles(options);
    std::size_t bytes = 0;
    for (const WrittenFile& file : files) bytes += file.size;
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    // Each job writes into an empty folder; removing what it wrote is not
    // timed.
    std::optional<ScratchFolder> folder;
    const auto generate = [&] { Generate(*folder, options); };
    const auto plain = [&] { WritePlainly(*folder, files); };
    const auto fresh = [&] {
        folder.reset();
        folder.emplace();
    };
    for (auto _ : state) ratio.Run(generate, plain, fresh);
    folder.reset();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["vs_plain_writes"] = ratio.Median();
    state.counters["vs_plain_writes_min"] = ratio.Min();
}
BENCHMARK(GenerateSample)->Arg(0)->Iterations(7)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace samplebench
