/*
 * Times the lookup of a program path on the host: spelled exactly, spelled in another case, in
 * another case right after a change was reported, and as part of opening a file. Each benchmark
 * builds its own temporary program folder, points JOLENSTAR_HOME at it before resolving anything,
 * and deletes it when it returns. The folder is made outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolver.h"

namespace pathresolverbench {

// A program folder holding "Data" with count files "File0000.dat"...
class FolderOfFiles {
public:
    explicit FolderOfFiles(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable string.
        m_root = mkdtemp(pattern.data());
        // The 1 overwrites the value an earlier benchmark left behind.
        setenv("JOLENSTAR_HOME", m_root.c_str(), 1);
        std::filesystem::create_directories(m_root / "Data");
        for (int i = 0; i < count; ++i) {
            char name[32];
            // Pads to four digits: 42 gives "File0042.dat", so the paths asked for below exist
            // only when count is above 42.
            std::snprintf(name, sizeof name, "File%04d.dat", i);
            std::ofstream(m_root / "Data" / name) << i;
        }
    }
    ~FolderOfFiles() { std::filesystem::remove_all(m_root); }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

void ResolveMixedCase(benchmark::State& state) {
    FolderOfFiles folder(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(plat::HostPath("C:\\JolenStar\\DATA\\file0042.DAT"));
}
BENCHMARK(ResolveMixedCase)->Arg(5000);

void ResolveMixedCaseAfterChange(benchmark::State& state) {
    FolderOfFiles folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // No file "x" is ever created; the call only reports a change inside "Data", and its own
        // cost is timed with the lookup.
        plat::PathResolver::NoteChanged(folder.Root() / "Data" / "x");
        benchmark::DoNotOptimize(plat::HostPath("C:\\JolenStar\\DATA\\file0042.DAT"));
    }
}
BENCHMARK(ResolveMixedCaseAfterChange)->Arg(5000);

void ResolveExactCase(benchmark::State& state) {
    FolderOfFiles folder(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(plat::HostPath("C:\\JolenStar\\Data\\File0042.dat"));
}
BENCHMARK(ResolveExactCase)->Arg(5000);

// Opening, measuring and closing a file, as a history reader does for
// each read: one of 100 files in "Data", or the one file in "行情".
void OpenFile(benchmark::State& state, const char* path) {
    FolderOfFiles folder(100);
    // Both calls take program paths, so the folder above must already have set JOLENSTAR_HOME.
    plat::CreateFolders("C:\\JolenStar\\行情\\");
    plat::ReplaceFileContents("C:\\JolenStar\\行情\\上海.dat", "bars");
    CFile file;
    for (auto _ : state) {
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) state.SkipWithError("open");
        benchmark::DoNotOptimize(file.GetLength());
        file.Close();
    }
}
BENCHMARK_CAPTURE(OpenFile, ExactCase, "C:\\JolenStar\\Data\\File0042.dat");
BENCHMARK_CAPTURE(OpenFile, MixedCase, "C:\\JolenStar\\DATA\\file0042.DAT");
BENCHMARK_CAPTURE(OpenFile, ChineseName, "C:\\JolenStar\\行情\\上海.dat");

}  // namespace pathresolverbench
