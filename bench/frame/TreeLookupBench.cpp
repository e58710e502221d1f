// The lookup of the last item of an information tree of 2000 keys against
// one pass over the file's keys and values through the profile functions.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/TreeIniApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/AlternatingRatio.h"

namespace treelookupbench {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 20;

// A program folder of its own holding "InfoTree.ini"; removed at the end.
class TreeFile {
public:
    TreeFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        // The literals are GBK already.
        std::string text;
        for (int section = 0; section < kSections; ++section) {
            text += "[栏目" + std::to_string(section) + "]\r\n";
            for (int key = 0; key < kKeysPerSection; ++key) {
                text += "项目" + std::to_string(key) + "=http://info.example/" + std::to_string(section) + "/" +
                        std::to_string(key) + ";url\r\n";
            }
        }
        path_ = GetAppPath(kPathSetting) + "InfoTree.ini";
        plat::CreateFolders(GetAppPath(kPathSetting).str());
        plat::ReplaceFileContents(path_.str(), text);
    }
    ~TreeFile() { std::filesystem::remove_all(root_); }

    const CString& Path() const { return path_; }

private:
    std::string root_;
    CString path_;
};

void BM_LastTreeItemFound(benchmark::State& state) {
    TreeFile file;
    testsupport::AlternatingRatio ratio;
    auto lookup = [] { benchmark::DoNotOptimize(FindTreeIniItem("InfoTree.ini", kSections * kKeysPerSection - 1, nullptr)); };
    auto pass = [&file] {
        std::vector<CString> sections;
        IniReadSectionKeys(nullptr, sections, file.Path());
        for (const CString& section : sections) {
            std::vector<CString> keys;
            IniReadSectionKeys(section, keys, file.Path());
            for (const CString& key : keys) benchmark::DoNotOptimize(IniReadLongString(section, key, "", file.Path()));
        }
    };
    for (auto _ : state) ratio.Run(lookup, pass);
    state.counters["lookup_over_pass"] = ratio.Median();
}
BENCHMARK(BM_LastTreeItemFound)->Unit(benchmark::kMillisecond);

}  // namespace treelookupbench
