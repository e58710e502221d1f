// Names for files of one name made one after another in a folder, as the
// HTML dialog stores a delivery: one FreeFileNames for them all against a
// search from the first number for each (MakeTempFileName), which grows
// with the square of the files.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "formula/FormulaFileNames.h"
#include "formula/FreeFileNames.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/MachineLoad.h"
#include "tests/support/TemporaryFolder.h"

namespace freenamesbench {

void NamesForFilesOfOneName(benchmark::State& state, bool oneSearch) {
    const auto files = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<testsupport::TemporaryFolder>();
        const CString programFolder = CString(plat::ProgramPathOfHost(folder->Path()).c_str()) + "\\";
        FreeFileNames names(programFolder);
        state.ResumeTiming();
        for (std::int64_t i = 0; i < files; ++i) {
            const CString name = oneSearch ? names.Next("report.htm") : MakeTempFileName("report.htm", programFolder);
            std::ofstream(plat::HostPath((programFolder + name).str()));
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["load"] = testsupport::MachineLoad();
}

BENCHMARK_CAPTURE(NamesForFilesOfOneName, OneSearch, true)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NamesForFilesOfOneName, SearchEach, false)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace freenamesbench
