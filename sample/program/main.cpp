#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sample/SampleDataFolders.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"

// Writes a generated sample market into the program folder ($JOLENSTAR_HOME,
// else ~/.local/share/jolenstar), unless it holds market data already:
//   jolenstar-sample [--full] [--seed N] [--date YYYYMMDD] [--jobs N] [--if-empty]
// --full makes about 5 000 securities and ten years, for benchmarks; the
// sample's history ends the trading day before the last one on or before
// the date (today), which with the three after it is left open for the
// sessions of the quote server (jolenstar-server --terminal) to play;
// --if-empty says nothing about a folder that holds market data.
namespace {

constexpr int kRefused = 2;
constexpr int kFailed = 1;

struct Arguments {
    SampleOptions options;
    bool quietWhenHeld = false;
    bool valid = true;
};

Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    // The program ends once the sample is written.
    arguments.options.giveMemoryBack = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--full") {
            arguments.options.size = SampleSize::kFull;
        } else if (arg == "--if-empty") {
            arguments.quietWhenHeld = true;
        } else if (arg == "--seed" && hasValue) {
            arguments.options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--date" && hasValue) {
            arguments.options.lastDate = std::atoi(argv[++i]);
        } else if (arg == "--jobs" && hasValue) {
            arguments.options.jobs = std::atoi(argv[++i]);
        } else {
            arguments.valid = false;
        }
    }
    return arguments;
}

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ShowProgress(int done, int total) {
    // About a hundred updates, and the last.
    if (done != total && done % std::max(1, total / 100) != 0) return;
    std::printf("\rGenerating the sample market: %d of %d securities", done, total);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = ParseArguments(argc, argv);
    if (!arguments.valid) {
        std::fprintf(stderr, "usage: jolenstar-sample [--full] [--seed N] [--date YYYYMMDD] [--jobs N] [--if-empty]\n");
        return kFailed;
    }
    const std::string folder = SampleDataFolders::ProgramFolder().string();
    if (arguments.quietWhenHeld && SampleDataFolders::HoldsMarketData()) return 0;
    const double start = Seconds();
    const SampleMarket::Result result = SampleMarket::Generate(SampleModel::OpenFrom(arguments.options), &ShowProgress);
    if (result.securities == 0) {
        std::fprintf(stderr, "jolenstar-sample: %s holds market data already; nothing was written.\n"
                             "Delete its market data (or the whole folder) to write a new sample.\n",
                     folder.c_str());
        return kRefused;
    }
    std::printf("\n");
    if (!result.written) {
        std::fprintf(stderr, "jolenstar-sample: %s.\n", result.error.c_str());
        return kFailed;
    }
    std::printf("A generated sample market of %d securities up to %d is in %s (%.1f s).\n", result.securities,
                result.lastDate, folder.c_str(), Seconds() - start);
    return 0;
}
