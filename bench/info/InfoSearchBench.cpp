#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "disk/info/InfoFolderSearch.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "sample/SampleMarket.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ProgramFolderSwitch.h"

// A keyword search over the index files of a sample market's information
// folders against reading the same files once and matching their titles
// in a plain loop. The size is the argument (0 default, 1 full). A date
// search over a folder of index files against reading them and running
// the date filter alone; the file count is the argument.
namespace infosearchbench {

constexpr char kSearchWord[] = "财务";
constexpr std::size_t kIndexHeader = 16;
constexpr int kFolderFiles = 50;
constexpr int kFileRecords = 40;
constexpr LONG kFirstDate = 20240101;
// One day in ten of the records' dates.
constexpr LONG kHitFrom = 20240111;
constexpr LONG kHitTo = 20240114;

// The sample's program folder, made once per size and made current.
void SampleFolder(int size) {
    static testsupport::TemporaryFolder folders[2];
    static bool made[2] = {};
    const std::filesystem::path& root = folders[size].Path();
    testsupport::SwitchProgramFolder(root);
    if (!made[size]) {
        SampleOptions options;
        options.size = size == 1 ? SampleSize::kFull : SampleSize::kDefault;
        options.lastDate = 20240315;
        if (!SampleMarket::Generate(options, nullptr).written) std::abort();
        made[size] = true;
    }
}

// A whole file in one read, as a plain loop reads it.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The floor: every ".idx" file read whole, each title searched for the word.
int ReadAndMatchPlainly(const std::filesystem::path& folder) {
    int hits = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".idx") continue;
        const std::string bytes = ReadWholeFile(entry.path());
        for (std::size_t at = kIndexHeader; at + InfoIndexRecord::kSize <= bytes.size(); at += InfoIndexRecord::kSize) {
            const char* title = bytes.data() + at + InfoIndexRecord::kTitleOffset;
            const std::string_view text(title, strnlen(title, InfoIndexRecord::kTitleSize));
            if (text.find(kSearchWord) != std::string_view::npos) ++hits;
        }
    }
    return hits;
}

void SearchKeyword(benchmark::State& state) {
    SampleFolder(static_cast<int>(state.range(0)));
    InfoSearchTarget target;
    target.keywords = {kSearchWord};
    target.resultFile = GetInfoSearchFolder() + "bench.fav";
    int hits = 0;
    const auto search = [&] {
        InfoFolderSearch engine(target);
        engine.SearchPathFiles();
        hits = engine.HitCount();
    };
    int plainHits = 0;
    const std::filesystem::path data = plat::HostPath(GetAppPath(kPathInfoData).GetString());
    const auto plain = [&] { plainHits = ReadAndMatchPlainly(data); };
    // Each search starts from no result file, so every hit is written.
    const auto fresh = [&] { DeleteFile(target.resultFile); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(search, plain, fresh);
    if (hits != plainHits) state.SkipWithError("the search and the plain loop found different hits");
    state.counters["hits"] = hits;
    state.counters["vs_plain"] = ratio.Median();
    state.counters["vs_plain_min"] = ratio.Min();
}
BENCHMARK(SearchKeyword)->Arg(0)->Arg(1)->Iterations(9)->Unit(benchmark::kMillisecond);

// An index file's bytes: the header and records of consecutive dates,
// each title and content file its own.
std::string DatedIndexFile(int file) {
    std::string bytes("kxinfo", 6);
    bytes.resize(kIndexHeader);
    for (int n = 0; n < kFileRecords; ++n) {
        InfoIndexRecord record;
        const std::string name = std::to_string(file) + "-" + std::to_string(n);
        record.SetTitle("公司公告" + name);
        record.SetFileName(name + ".txt");
        record.SetDateTime(kFirstDate + n % 30, 93000);
        bytes.append(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize);
    }
    return bytes;
}

// The files under the program's information folder, kFolderFiles to a
// sub-folder; the folder's program path.
CString DatedFolder(int files) {
    static testsupport::TemporaryFolder home;
    setenv("JOLENSTAR_HOME", home.Path().c_str(), 1);
    ResetLocalDataPaths();
    ResetAppPathCache();
    const CString folder = GetAppPath(kPathInfoData) + "dates" + std::to_string(files).c_str();
    for (int file = 0; file < files; ++file) {
        CString path;
        path.Format("%s\\%d\\%d.idx", folder.GetString(), file / kFolderFiles, file);
        const std::filesystem::path host = plat::HostPath(path.GetString());
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host, std::ios::binary) << DatedIndexFile(file);
    }
    return folder;
}

// The floor: every ".idx" file read whole and its records filtered by date.
int ReadAndFilterByDate(const std::filesystem::path& folder) {
    int hits = 0;
    std::vector<const InfoIndexRecord*> kept;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".idx") continue;
        const std::string bytes = ReadWholeFile(entry.path());
        int count = 0;
        const InfoIndexRecord* records =
            LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()), &count);
        kept.clear();
        hits += FilterInfoRecordsByDate(records, count, kept, kHitFrom, kHitTo, nullptr);
    }
    return hits;
}

void SearchDates(benchmark::State& state) {
    const CString folder = DatedFolder(static_cast<int>(state.range(0)));
    InfoSearchTarget target;
    target.from = kHitFrom;
    target.to = kHitTo;
    target.resultFile = GetInfoSearchFolder() + "dates.fav";
    int hits = 0;
    const auto search = [&] {
        InfoFolderSearch engine(target);
        engine.SearchIndexFiles(folder, "巨潮资讯", "上证公告", "infopath.ini", ".idx");
        hits = engine.HitCount();
    };
    int plainHits = 0;
    const std::filesystem::path host = plat::HostPath(folder.GetString());
    const auto plain = [&] { plainHits = ReadAndFilterByDate(host); };
    const auto fresh = [&] { DeleteFile(target.resultFile); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(search, plain, fresh);
    if (hits == 0 || hits != plainHits) state.SkipWithError("the search and the plain loop found different hits");
    state.counters["hits"] = hits;
    state.counters["vs_plain"] = ratio.Median();
    state.counters["vs_plain_min"] = ratio.Min();
}
BENCHMARK(SearchDates)->Arg(500)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace infosearchbench
