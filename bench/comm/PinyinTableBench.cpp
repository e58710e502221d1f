// The pinyin table the program ships, loaded from a program folder as a
// start loads it: the heap the loaded table holds ("table_KiB", what it
// adds to the program's memory at idle) and the time of the loading.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "comm/PinyinInitials.h"
#include "comm/ShippedPinyinTable.h"

namespace pinyintablebench {
namespace {

// A fresh program folder whose settings folder holds the shipped table.
class ShippedTableFolder {
public:
    ShippedTableFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        std::filesystem::create_directories(Table().parent_path());
        const std::string_view table = ShippedPinyinTable();
        std::ofstream(Table(), std::ios::binary).write(table.data(), static_cast<std::streamsize>(table.size()));
    }
    ~ShippedTableFolder() { std::filesystem::remove_all(root_); }
    ShippedTableFolder(const ShippedTableFolder&) = delete;
    ShippedTableFolder& operator=(const ShippedTableFolder&) = delete;

    std::filesystem::path Table() const { return std::filesystem::path(root_) / "Setting" / kPinyinTableFile; }

private:
    std::string root_;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void ShippedTableLoaded(benchmark::State& state) {
    const ShippedTableFolder folder;
    for (auto _ : state) LoadPinyinTable();
    // The heap with the table against the heap with an empty one.
    const std::size_t loaded = HeapInUse();
    std::filesystem::remove(folder.Table());
    LoadPinyinTable();
    state.counters["table_KiB"] = static_cast<double>(loaded - HeapInUse()) / 1024.0;
}

BENCHMARK(ShippedTableLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinyintablebench
