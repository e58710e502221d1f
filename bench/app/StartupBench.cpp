// The terminal's start on the sample market, in fresh processes of a probe
// that starts it as the program does: from the start of the process to
// its main window showing the start page with the page's answers ("ms",
// least and median of the runs), the processor time the start took
// ("cpu_ms", least and median), and the most resident memory the process
// had by then ("peak_MiB"). The program folder holds the generated sample
// market: $JS_BENCH_PROGRAM_FOLDER when set, else one generated for the
// run.
//
// The start on the sample against the start on an empty program folder
// plus reading the start page's quote records once (the probe's reading
// alone, after loading the stock tables): "vs_empty_and_quotes" is the
// ratio of the medians, the starts and readings taking turns.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/app/StartBenchSupport.h"
#include "tests/support/TemporaryFolder.h"


namespace startupbench {
namespace {

// Runs a program with its arguments and JOLENSTAR_HOME set to folder; fd
// (when not -1) becomes its descriptor 3. The process id, or -1.
pid_t Spawn(std::vector<const char*> argv, const std::string& folder, int fd) {
    std::vector<std::string> variables = EnvironmentWithFolder(folder);
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fd != -1) posix_spawn_file_actions_adddup2(&actions, fd, 3);
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), env.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The program folder with the sample market, generated once and removed
// at the end unless given.
const std::string& SampleProgramFolder() {
    if (const char* given = std::getenv("JS_BENCH_PROGRAM_FOLDER")) {
        static const std::string folder(given);
        return folder;
    }
    static const testsupport::TemporaryFolder made;
    static const bool generated = [] {
        if (made.Path().empty()) return false;
        const pid_t sample = Spawn({JS_SAMPLE_PROGRAM, "--if-empty"}, made.Path(), -1);
        return sample > 0 && waitpid(sample, nullptr, 0) == sample;
    }();
    (void)generated;
    return made.Path();
}

// A program folder without market data, made once and removed at the end;
// its first start, which seeds the settings, is not timed.
const std::string& EmptyProgramFolder() {
    static const testsupport::TemporaryFolder folder;
    return folder.Path();
}

// What one start took: milliseconds to the painted start page, the
// processor time of the whole process (user and system, every thread,
// until it exits right after painting) and its peak resident memory.
struct Start {
    double ms = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

double Milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// One start on the folder; false when the probe did not tell.
bool StartOnce(const std::string& folder, Start& start) {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) return false;
    const double began = NowMs();
    const pid_t probe = Spawn({JS_START_PROBE}, folder, ends[1]);
    close(ends[1]);
    char painted = 0;
    const bool told = probe > 0 && read(ends[0], &painted, 1) == 1 && painted == 1;
    start.ms = NowMs() - began;
    close(ends[0]);
    int status = 0;
    rusage usage{};
    if (probe > 0) wait4(probe, &status, 0, &usage);
    start.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    start.peakMiB = usage.ru_maxrss / 1024.0;
    return told;
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Wall time depends on how busy the machine is; "cpu_ms" is the time the
// start itself takes, what a quiet machine would show at best when the
// start runs on one thread.
void StartUntilPainted(benchmark::State& state) {
    std::vector<double> times;
    std::vector<double> cpuTimes;
    double peak = 0;
    for (auto _ : state) {
        Start start;
        if (!StartOnce(SampleProgramFolder(), start)) state.SkipWithError("the probe did not paint the start page");
        state.SetIterationTime(start.ms / 1000);
        times.push_back(start.ms);
        cpuTimes.push_back(start.cpuMs);
        peak = std::max(peak, start.peakMiB);
    }
    state.counters["ms"] = Least(times);
    state.counters["median_ms"] = Median(times);
    state.counters["cpu_ms"] = Least(cpuTimes);
    state.counters["median_cpu_ms"] = Median(cpuTimes);
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(StartUntilPainted)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The probe's milliseconds for reading the start page's quote records of
// the sample once; false when it read none.
bool ReadReportQuotes(double& ms) {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) return false;
    const pid_t probe = Spawn({JS_START_PROBE, "--report-quotes"}, SampleProgramFolder(), ends[1]);
    close(ends[1]);
    const bool told = probe > 0 && read(ends[0], &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
    close(ends[0]);
    if (probe > 0) waitpid(probe, nullptr, 0);
    return told;
}


void StartAgainstEmptyFolder(benchmark::State& state) {
    Start start;
    for (const std::string& folder : {SampleProgramFolder(), EmptyProgramFolder()}) StartOnce(folder, start);
    std::vector<double> sample, empty, quotes;
    for (auto _ : state) {
        if (!StartOnce(SampleProgramFolder(), start)) state.SkipWithError("no start page on the sample");
        sample.push_back(start.ms);
        if (!StartOnce(EmptyProgramFolder(), start)) state.SkipWithError("no start page on the empty folder");
        empty.push_back(start.ms);
        double ms = 0;
        if (!ReadReportQuotes(ms)) state.SkipWithError("the probe read no quote record");
        quotes.push_back(ms);
        state.SetIterationTime(sample.back() / 1000);
    }
    state.counters["sample_ms"] = Median(sample);
    state.counters["empty_ms"] = Median(empty);
    state.counters["quotes_ms"] = Median(quotes);
    const double floor = Median(empty) + Median(quotes);
    state.counters["vs_empty_and_quotes"] = floor > 0 ? Median(sample) / floor : 0;
}
BENCHMARK(StartAgainstEmptyFolder)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace startupbench
