// Importing the full sample's ex-rights file into a new table and
// swapping it in against the loader that reads the same file into the
// table in place.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "comm/ExRightsData.h"
#include "comm/ServerDataFiles.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "sample/SampleMarket.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ProgramFolderSwitch.h"

namespace exrightsimportbench {

void BM_ExRightsImportAgainstInPlaceLoad(benchmark::State& state) {
    const testsupport::TemporaryFolder folder;
    testsupport::SwitchProgramFolder(folder.Path());
    SampleOptions options;
    options.size = SampleSize::kFull;
    options.lastDate = 20240315;
    if (!SampleMarket::Generate(options, nullptr).written) {
        state.SkipWithError("no sample");
        return;
    }
    const CString file = GetSettingsFilePath("default.PWR");
    const int securities = ImportExRightsData(file);
    if (securities <= 0) {
        state.SkipWithError("no ex-rights records");
        return;
    }
    testsupport::AlternatingRatio ratio;
    auto import = [&] { benchmark::DoNotOptimize(ImportExRightsData(file)); };
    // An empty path reads the default file into the table as it stands.
    auto load = [] { benchmark::DoNotOptimize(LoadExRightsData(CString())); };
    for (auto _ : state) ratio.Run(import, load);
    state.counters["import_over_in_place_load"] = ratio.Median();
    state.counters["securities"] = securities;
}
BENCHMARK(BM_ExRightsImportAgainstInPlaceLoad)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace exrightsimportbench
