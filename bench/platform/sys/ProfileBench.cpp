/*
 * Times reading one key and writing a hundred keys of a generated INI file through the profile
 * calls. The cached read leaves the file untouched between calls, while the uncached one swaps its
 * text and modification time before every read, with the timer paused. Writing goes to the same
 * section the reads use, each benchmark on a file of its own.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/ProfileApi.h"

namespace {

// An INI file of the given number of lines in sections of 100 lines, in a
// fresh host folder, named as the program names a file outside its folder.
class ProfileBenchFile {
public:
    explicit ProfileBenchFile(int lines) {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        host_ = std::filesystem::path(folder_) / "bench.ini";
        // Turns "/tmp/a/bench.ini" into "Z:\tmp\a\bench.ini".
        path_ = "Z:" + host_.string();
        for (char& c : path_) c = c == '/' ? '\\' : c;
        for (int line = 0; line < lines; ++line) {
            if (line % 100 == 0) text_ += "[Section" + std::to_string(line / 100) + "]\r\n";
            else text_ += "Key" + std::to_string(line) + "=Value of key " + std::to_string(line) + "\r\n";
        }
        Put(text_, 0);
    }
    ~ProfileBenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Rewrites the file with a modification time hours old, so a cache
    // that trusts old stamps would; distinct versions get distinct stamps.
    void Put(const std::string& text, int version) const {
        std::ofstream(host_, std::ios::binary | std::ios::trunc) << text;
        // Seconds since the epoch: version 0 is stamped 3600 and version 1 is stamped 7200. This
        // must follow the write, whose stream closes at the end of its statement, or the write
        // would set the current time again.
        timespec times[2] = {{3600 * (version + 1), 0}, {3600 * (version + 1), 0}};
        utimensat(AT_FDCWD, host_.c_str(), times, 0);
    }
    const std::string& Text() const { return text_; }
    const char* Path() const { return path_.c_str(); }

private:
    std::string folder_;
    std::filesystem::path host_;
    std::string path_;
    std::string text_;
};

// The key in the middle of the file.
const char* const kBenchSection = "Section10";
// Exists only in files of at least 1051 lines.
const char* const kBenchKey = "Key1050";

void BM_ReadKeyCached(benchmark::State& state) {
    ProfileBenchFile file(static_cast<int>(state.range(0)));
    char value[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetPrivateProfileString(kBenchSection, kBenchKey, "", value, sizeof value, file.Path()));
    }
}
BENCHMARK(BM_ReadKeyCached)->Arg(2000);

void BM_ReadKeyUncached(benchmark::State& state) {
    ProfileBenchFile file(static_cast<int>(state.range(0)));
    std::string changed = file.Text();
    changed.replace(changed.find("Value of key 1050"), 5, "VALUE");
    char value[64];
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        // The constructor wrote version 0, so the first pass puts the changed text as version 1,
        // the second the original as version 0, and so on: each read meets a file different from
        // the one before.
        file.Put(version % 2 == 0 ? file.Text() : changed, version % 2);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            GetPrivateProfileString(kBenchSection, kBenchKey, "", value, sizeof value, file.Path()));
    }
}
BENCHMARK(BM_ReadKeyUncached)->Arg(2000);

void BM_Write100Keys(benchmark::State& state) {
    ProfileBenchFile file(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        // A new value each round, so no write repeats what the file already holds. The first round
        // adds the keys, later ones replace them.
        const std::string value = std::to_string(++round);
        for (int i = 0; i < 100; ++i) {
            const std::string key = "Written" + std::to_string(i);
            WritePrivateProfileString(kBenchSection, key.c_str(), value.c_str(), file.Path());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Write100Keys)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
